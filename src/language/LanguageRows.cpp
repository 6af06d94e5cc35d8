#include <string.h>

#include "language/LanguageRows.h"

// the replacement character, kept byte for byte in the aliases
#define UNKNOWN_LETTER "\xEF\xBF\xBD"

// Each row: name, code, event, {aliases}, status window, {progress 1 to 5},
// error pointer, backup words.
const LanguageRow LanguageRows[] = {
    {"english", "en", "English found", {NULL},
     "Unpacking the installer...",
     {"Unpacking the installer...", "Starting the installer...", "Searching for the JVM...", "Installing the JVM...",
      "Restarting the installer..."},
     "\n\nSee errors.log and jinstall.log files for details.",
     "Renamed", "to"},
    {"french", "fr", "French found",
     {"french-belgian", "frc", "french-canadian", "fra", "frb", "french-swiss", "frs", "fran" UNKNOWN_LETTER "ais",
      "franzosen", "francesi", "franceses", "franc" UNKNOWN_LETTER "s", NULL},
     "Pr\xC3\xA9paration Wizard...",
     {"Pr\xC3\xA9paration Wizard...", "D\xC3\xA9marrage Wizard...", "Recherche de JVM...", "Recherche de JVM...",
      "D\xC3\xA9marrage Wizard..."},
     "\n\nVeuillez examiner les fichiers errors.log et jinstall.log pour plus de d\xC3\xA9tails sur l'erreur.",
     "Renomm\xC3\xA9", "en"},
    {"german", "de", "German found",
     {"dea", "german-austrian", "deu", "des", "german-swiss", "swiss", "deutsch", "alem" UNKNOWN_LETTER "n",
      "alem" UNKNOWN_LETTER "o", "tedesco", "allemand", NULL},
     "Bereite Wizard..",
     {"Bereite Wizard..", "Starte Wizard...", "Suche nach JVM...", "Suche nach JVM...", "Starte Wizard..."},
     "\n\nBitte \xC3\x9C" "berpr\xC3\xBC" "fen Sie die Dateien errors.log und jinstall.log f\xC3\xBCr "
     "n\xC3\xA4here Angaben zu diesem Problem.",
     "Alt:", "zu"},
    {"spanish", "es", "Spanish found",
     {"esp", "esm", "spanish-mexican", "esn", "spanish-modern", "espa" UNKNOWN_LETTER "oles",
      "espanh" UNKNOWN_LETTER "is", "spagnoli", "spanisch", "espagnols", NULL},
     "Preparando wizard...",
     {"Preparando wizard...", "Comienza wizard...", "Busqueda para el JVM...", "Instala el JVM...",
      "Comienza wizard de nuevo..."},
     "\n\nRevise por favor errors.log y jinstall.log para m\xC3\xA1s detalles acerca del error.",
     "Reagrupado ", "a"}, // the blank is part of the word
    {"polish", "pl", "Polish found", {"plk", NULL},
     "Inicjalizacja Wizard...",
     {"Inicjalizacja Wizard...", "Ci dodatkowych...", "Searching for JVM...", "Installing the JVM...",
      "Ci dodatkowych..."},
     "\n\nW celu uzyskania dok\xC5\x82" "adnej informacji o b\xC5\x82\xC4\x99" "dach prosz\xC4\x99 "
     "przejrze\xC4\x87 pliki errors.log i jinstall.log files.",
     "Zmieniono", "na"},
    {"japanese", "ja", "Japanese found", {"jpn", NULL},
     "\rPreparing wizard...",
     {".", ".", ".", ".", "."},
     "\n\nPlease review the errors.log and jinstall.log files for more details about the error.",
     "Renamed", "to"},
    {"italian", "it", "Italian found", {"italian-swiss", "ita", "its", "italiano", NULL},
     "Preparazione Wizard...",
     {"Preparazione Wizard...", "Esecuzione...", "Ricerca di JVM...", "Ricerca di JVM...", "Esecuzione..."},
     "\n\nPrego, controlla i file errors.log and jinstall.log per maggiori dettagli sull'error.",
     "Rinominato", "a"},
    {"portuguese", "pt", "Portuguese found",
     {"portuguese-brasilian", "ptb", "ptg", "portugu" UNKNOWN_LETTER "ses", NULL},
     "Preparando Wizard...",
     {"Preparando Wizard...", "Iniciando Wizard...", "Busca para JVM...", "Busca para JVM...", "Iniciando Wizard..."},
     "\n\nPor favor, verifique os arquivos errors.log e jinstall.log para maiores detalhes a respeito do erro.",
     "Nome modificado", "Para"},
    {"dutch", "nl", "Dutch found",
     {"dutch (standard)", "dutch (belgian)", "dutch-standard", "dutch-belgian", "landinstellingen", NULL},
     "Voorbereiden Wizard...",
     {"Voorbereiden Wizard...", "Applicatie wordt gestart...", "Searching for JVM...", "Installing the JVM...",
      "Applicatie wordt gestart..."},
     "\n\nLees a.u.b. de errors.log- en jinstall.log-bestanden voor meer informatie over dit probleem.",
     "Hernoemd", "naar"},
};

const size_t LanguageRowCount = sizeof LanguageRows / sizeof LanguageRows[0];

const LanguageRow &languageRow(const char *name)
{
    for (size_t i = 0; name && i < LanguageRowCount; i++)
        if (strcmp(name, LanguageRows[i].name) == 0)
            return LanguageRows[i];
    return LanguageRows[0];
}
