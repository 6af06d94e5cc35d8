#include <string.h>

#include "language/LanguageRows.h"

// the replacement character, kept byte for byte in the aliases
#define UNKNOWN_LETTER "\xEF\xBF\xBD"

// Each row: name, code, event, {aliases}, status window, {progress 1 to 5},
// error pointer, backup words, the application launcher's texts. The launcher's
// texts other than the english, german and french ones were translated by the
// toolkit's developers and wait for a native speaker's review.
const LanguageRow LanguageRows[] = {
    {"english", "en", "English found", {NULL},
     "Unpacking the installer...",
     {"Unpacking the installer...", "Starting the installer...", "Searching for the JVM...", "Installing the JVM...",
      "Restarting the installer..."},
     "\n\nSee errors.log and jinstall.log files for details.",
     "Renamed", "to",
     // the application launcher
     {"%s needs Java %s or later.",
      "%s needs Java %s to %s.",
      "%s needs Java %s or earlier.",
      "%s needs Java %s.",
      "%s needs Java.",
      "No fitting Java was found on this computer.",
      "%s cannot be started: its settings file is missing or faulty."}},
    {"french", "fr", "French found",
     {"french-belgian", "frc", "french-canadian", "fra", "frb", "french-swiss", "frs", "fran" UNKNOWN_LETTER "ais",
      "franzosen", "francesi", "franceses", "franc" UNKNOWN_LETTER "s", NULL},
     "Pr\xC3\xA9paration Wizard...",
     {"Pr\xC3\xA9paration Wizard...", "D\xC3\xA9marrage Wizard...", "Recherche de JVM...", "Recherche de JVM...",
      "D\xC3\xA9marrage Wizard..."},
     "\n\nVeuillez examiner les fichiers errors.log et jinstall.log pour plus de d\xC3\xA9tails sur l'erreur.",
     "Renomm\xC3\xA9", "en",
     // the application launcher
     {"%s n\xC3\xA9" "cessite Java %s ou plus r\xC3\xA9" "cent.",
      "%s n\xC3\xA9" "cessite Java %s \xC3\xA0 %s.",
      "%s n\xC3\xA9" "cessite Java %s ou plus ancien.",
      "%s n\xC3\xA9" "cessite Java %s.",
      "%s n\xC3\xA9" "cessite Java.",
      "Aucun Java adapt\xC3\xA9 n'a \xC3\xA9t\xC3\xA9 trouv\xC3\xA9 sur cet ordinateur.",
      "%s ne peut pas d\xC3\xA9marrer : son fichier de param\xC3\xA8tres est absent ou erron\xC3\xA9."}},
    {"german", "de", "German found",
     {"dea", "german-austrian", "deu", "des", "german-swiss", "swiss", "deutsch", "alem" UNKNOWN_LETTER "n",
      "alem" UNKNOWN_LETTER "o", "tedesco", "allemand", NULL},
     "Bereite Wizard..",
     {"Bereite Wizard..", "Starte Wizard...", "Suche nach JVM...", "Suche nach JVM...", "Starte Wizard..."},
     "\n\nBitte \xC3\x9C" "berpr\xC3\xBC" "fen Sie die Dateien errors.log und jinstall.log f\xC3\xBCr "
     "n\xC3\xA4here Angaben zu diesem Problem.",
     "Alt:", "zu",
     // the application launcher
     {"%s ben\xC3\xB6tigt Java %s oder neuer.",
      "%s ben\xC3\xB6tigt Java %s bis %s.",
      "%s ben\xC3\xB6tigt Java %s oder \xC3\xA4lter.",
      "%s ben\xC3\xB6tigt Java %s.",
      "%s ben\xC3\xB6tigt Java.",
      "Auf diesem Computer wurde kein passendes Java gefunden.",
      "%s kann nicht gestartet werden: die Einstellungsdatei fehlt oder ist fehlerhaft."}},
    {"spanish", "es", "Spanish found",
     {"esp", "esm", "spanish-mexican", "esn", "spanish-modern", "espa" UNKNOWN_LETTER "oles",
      "espanh" UNKNOWN_LETTER "is", "spagnoli", "spanisch", "espagnols", NULL},
     "Preparando wizard...",
     {"Preparando wizard...", "Comienza wizard...", "Busqueda para el JVM...", "Instala el JVM...",
      "Comienza wizard de nuevo..."},
     "\n\nRevise por favor errors.log y jinstall.log para m\xC3\xA1s detalles acerca del error.",
     "Reagrupado ", "a",
     // the application launcher
     {"%s necesita Java %s o posterior.",
      "%s necesita Java de %s a %s.",
      "%s necesita Java %s o anterior.",
      "%s necesita Java %s.",
      "%s necesita Java.",
      "No se encontr\xC3\xB3 ning\xC3\xBAn Java adecuado en este equipo.",
      "%s no se puede iniciar: su archivo de configuraci\xC3\xB3n falta o es err\xC3\xB3neo."}}, // the blank is part of the word
    {"polish", "pl", "Polish found", {"plk", NULL},
     "Inicjalizacja Wizard...",
     {"Inicjalizacja Wizard...", "Ci dodatkowych...", "Searching for JVM...", "Installing the JVM...",
      "Ci dodatkowych..."},
     "\n\nW celu uzyskania dok\xC5\x82" "adnej informacji o b\xC5\x82\xC4\x99" "dach prosz\xC4\x99 "
     "przejrze\xC4\x87 pliki errors.log i jinstall.log files.",
     "Zmieniono", "na",
     // the application launcher
     {"%s wymaga Javy %s lub nowszej.",
      "%s wymaga Javy od %s do %s.",
      "%s wymaga Javy %s lub starszej.",
      "%s wymaga Javy %s.",
      "%s wymaga Javy.",
      "Na tym komputerze nie znaleziono pasuj\xC4\x85" "cej Javy.",
      "Nie mo\xC5\xBCna uruchomi\xC4\x87 %s: brak pliku ustawie\xC5\x84 lub jest on b\xC5\x82\xC4\x99" "dny."}},
    {"japanese", "ja", "Japanese found", {"jpn", NULL},
     "\rPreparing wizard...",
     {".", ".", ".", ".", "."},
     "\n\nPlease review the errors.log and jinstall.log files for more details about the error.",
     "Renamed", "to",
     // the application launcher
     {"%s \xE3\x81\xAB\xE3\x81\xAF Java %s \xE4\xBB\xA5\xE9\x99\x8D\xE3\x81\x8C\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
      "%s \xE3\x81\xAB\xE3\x81\xAF Java %s \xE3\x81\x8B\xE3\x82\x89 %s \xE3\x81\x8C\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
      "%s \xE3\x81\xAB\xE3\x81\xAF Java %s \xE4\xBB\xA5\xE5\x89\x8D\xE3\x81\x8C\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
      "%s \xE3\x81\xAB\xE3\x81\xAF Java %s \xE3\x81\x8C\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
      "%s \xE3\x81\xAB\xE3\x81\xAF Java \xE3\x81\x8C\xE5\xBF\x85\xE8\xA6\x81\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82",
      "\xE3\x81\x93\xE3\x81\xAE\xE3\x82\xB3\xE3\x83\xB3\xE3\x83\x94\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xBF\xE3\x83\xBC\xE3\x81\xAB\xE3\x81\xAF\xE9\x81\xA9\xE5\x90\x88\xE3\x81\x99\xE3\x82\x8B Java \xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xE3\x81\xA7\xE3\x81\x97\xE3\x81\x9F\xE3\x80\x82",
      "%s \xE3\x82\x92\xE8\xB5\xB7\xE5\x8B\x95\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93: \xE8\xA8\xAD\xE5\xAE\x9A\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\x8C\xE3\x81\xAA\xE3\x81\x84\xE3\x81\x8B\xE3\x80\x81\xE8\xAA\xA4\xE3\x82\x8A\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x99\xE3\x80\x82"}},
    {"italian", "it", "Italian found", {"italian-swiss", "ita", "its", "italiano", NULL},
     "Preparazione Wizard...",
     {"Preparazione Wizard...", "Esecuzione...", "Ricerca di JVM...", "Ricerca di JVM...", "Esecuzione..."},
     "\n\nPrego, controlla i file errors.log and jinstall.log per maggiori dettagli sull'error.",
     "Rinominato", "a",
     // the application launcher
     {"%s richiede Java %s o successivo.",
      "%s richiede Java da %s a %s.",
      "%s richiede Java %s o precedente.",
      "%s richiede Java %s.",
      "%s richiede Java.",
      "Su questo computer non \xC3\xA8 stato trovato un Java adatto.",
      "Impossibile avviare %s: il file delle impostazioni manca o \xC3\xA8 errato."}},
    {"portuguese", "pt", "Portuguese found",
     {"portuguese-brasilian", "ptb", "ptg", "portugu" UNKNOWN_LETTER "ses", NULL},
     "Preparando Wizard...",
     {"Preparando Wizard...", "Iniciando Wizard...", "Busca para JVM...", "Busca para JVM...", "Iniciando Wizard..."},
     "\n\nPor favor, verifique os arquivos errors.log e jinstall.log para maiores detalhes a respeito do erro.",
     "Nome modificado", "Para",
     // the application launcher
     {"%s precisa do Java %s ou posterior.",
      "%s precisa do Java %s a %s.",
      "%s precisa do Java %s ou anterior.",
      "%s precisa do Java %s.",
      "%s precisa do Java.",
      "Nenhum Java adequado foi encontrado neste computador.",
      "N\xC3\xA3o \xC3\xA9 poss\xC3\xADvel iniciar %s: o arquivo de configura\xC3\xA7\xC3\xB5" "es est\xC3\xA1 ausente ou com erro."}},
    {"dutch", "nl", "Dutch found",
     {"dutch (standard)", "dutch (belgian)", "dutch-standard", "dutch-belgian", "landinstellingen", NULL},
     "Voorbereiden Wizard...",
     {"Voorbereiden Wizard...", "Applicatie wordt gestart...", "Searching for JVM...", "Installing the JVM...",
      "Applicatie wordt gestart..."},
     "\n\nLees a.u.b. de errors.log- en jinstall.log-bestanden voor meer informatie over dit probleem.",
     "Hernoemd", "naar",
     // the application launcher
     {"%s heeft Java %s of nieuwer nodig.",
      "%s heeft Java %s tot en met %s nodig.",
      "%s heeft Java %s of ouder nodig.",
      "%s heeft Java %s nodig.",
      "%s heeft Java nodig.",
      "Er is op deze computer geen passende Java gevonden.",
      "%s kan niet worden gestart: het instellingenbestand ontbreekt of is onjuist."}},
};

const size_t LanguageRowCount = sizeof LanguageRows / sizeof LanguageRows[0];

const LanguageRow &languageRow(const char *name)
{
    for (size_t i = 0; name && i < LanguageRowCount; i++)
        if (strcmp(name, LanguageRows[i].name) == 0)
            return LanguageRows[i];
    return LanguageRows[0];
}
