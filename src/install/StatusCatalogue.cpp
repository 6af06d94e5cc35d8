#include "util/text.h"

#include "install/StatusCatalogue.h"

struct ProgressRow {
    const char *language;
    const char *texts[LastProgressPoint];
};

// Looked up in this order; the first row is also the fallback.
static const ProgressRow ProgressRows[] = {
    {"english",
     {"Unpacking the installer...", "Starting the installer...", "Searching for the JVM...",
      "Installing the JVM...", "Restarting the installer..."}},
    {"french",
     {"Pr\xC3\xA9paration Wizard...", "D\xC3\xA9marrage Wizard...", "Recherche de JVM...", "Recherche de JVM...",
      "D\xC3\xA9marrage Wizard..."}},
    {"german", {"Bereite Wizard..", "Starte Wizard...", "Suche nach JVM...", "Suche nach JVM...", "Starte Wizard..."}},
    {"spanish",
     {"Preparando wizard...", "Comienza wizard...", "Busqueda para el JVM...", "Instala el JVM...",
      "Comienza wizard de nuevo..."}},
    {"polish",
     {"Inicjalizacja Wizard...", "Ci dodatkowych...", "Searching for JVM...", "Installing the JVM...",
      "Ci dodatkowych..."}},
    {"italian",
     {"Preparazione Wizard...", "Esecuzione...", "Ricerca di JVM...", "Ricerca di JVM...", "Esecuzione..."}},
    {"portuguese",
     {"Preparando Wizard...", "Iniciando Wizard...", "Busca para JVM...", "Busca para JVM...",
      "Iniciando Wizard..."}},
    {"japanese", {".", ".", ".", ".", "."}},
    {"dutch",
     {"Voorbereiden Wizard...", "Applicatie wordt gestart...", "Searching for JVM...", "Installing the JVM...",
      "Applicatie wordt gestart..."}},
};

static const char JapaneseWindowText[] = "\rPreparing wizard...";

static const ProgressRow &rowFor(const char *language)
{
    for (size_t i = 0; language && i < sizeof ProgressRows / sizeof ProgressRows[0]; i++)
        if (strcmp(language, ProgressRows[i].language) == 0)
            return ProgressRows[i];
    return ProgressRows[0];
}

const char *statusWindowText(const char *language)
{
    if (language && strcmp(language, "japanese") == 0)
        return JapaneseWindowText;
    return rowFor(language).texts[0];
}

const char *progressText(const char *language, unsigned number)
{
    if (number < FirstProgressPoint || number > LastProgressPoint)
        return "";
    return rowFor(language).texts[number - FirstProgressPoint];
}
