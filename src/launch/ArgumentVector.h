// Argument vectors for the platform's spawn call: an array of owned text
// copies ending in a null entry. The platform joins the entries with single
// blanks into the child's command line, without quoting; the child splits
// that line again by its own rules (blanks and tabs separate arguments,
// double quotes group, backslashes escape a double quote).
#ifndef TAVRIX_LAUNCH_ARGUMENTVECTOR_H
#define TAVRIX_LAUNCH_ARGUMENTVECTOR_H

#include "util/text.h"

// Longest command line a Windows process can be given, terminator included.
enum { CommandLineLimit = 32767 };

// A vector of capacity entries plus the null entry, all null.
char **newArgumentVector(int capacity);
// Releases every entry and the vector; null is allowed.
void freeArgumentVector(char **vector);

// Number of blanks in text (a word count is this plus one).
int countBlanks(const char *text);
// Appends a copy of the first length bytes of text at vector[*used] when a
// slot is free (capacity entries, the last kept for the null entry). False
// when the vector is full or memory runs out; nothing is written past it.
Flag appendEntry(char **vector, int capacity, int *used, const char *text, size_t length);
// Appends the words of text, split at every blank (two adjacent blanks give
// an empty word). False when they do not all fit.
Flag appendWords(char **vector, int capacity, int *used, const char *text);

// Length of the command line the platform builds from the vector: the
// entries joined by single blanks (terminator not counted).
size_t commandLineLength(char *const *vector);

// Wraps text in double quotes so that the child reads it back as one
// argument: backslashes right before the closing quote are doubled (the
// child would otherwise read "\"" as a literal quote). The text must hold no
// double quote. Newly allocated; the caller frees it.
char *quoteArgument(const char *text);

#endif
