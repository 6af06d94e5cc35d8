#include "report/ErrorText.h"

const char ErrorBoxTitle[] = "Tavrix Installer: Error";

struct PointerSentence {
    const char *language;
    const char *sentence; // UTF-8
};

static const PointerSentence PointerSentences[] = {
    {"english", "\n\nSee errors.log and jinstall.log files for details."},
    {"french", "\n\nVeuillez examiner les fichiers errors.log et jinstall.log pour plus de d\xC3\xA9tails sur l'erreur."},
    {"german", "\n\nBitte \xC3\x9C" "berpr\xC3\xBC" "fen Sie die Dateien errors.log und jinstall.log f\xC3\xBCr n\xC3\xA4here Angaben zu diesem Problem."},
    {"spanish", "\n\nRevise por favor errors.log y jinstall.log para m\xC3\xA1s detalles acerca del error."},
    {"polish", "\n\nW celu uzyskania dok\xC5\x82" "adnej informacji o b\xC5\x82\xC4\x99" "dach prosz\xC4\x99 przejrze\xC4\x87 pliki errors.log i jinstall.log files."},
    {"italian", "\n\nPrego, controlla i file errors.log and jinstall.log per maggiori dettagli sull'error."},
    {"portuguese", "\n\nPor favor, verifique os arquivos errors.log e jinstall.log para maiores detalhes a respeito do erro."},
    {"japanese", "\n\nPlease review the errors.log and jinstall.log files for more details about the error."},
    {"dutch", "\n\nLees a.u.b. de errors.log- en jinstall.log-bestanden voor meer informatie over dit probleem."},
};

const char *errorPointerSentence(const char *language)
{
    for (size_t i = 0; language && i < sizeof PointerSentences / sizeof PointerSentences[0]; i++)
        if (strcmp(language, PointerSentences[i].language) == 0)
            return PointerSentences[i].sentence;
    return PointerSentences[0].sentence;
}

char *composeErrorBoxText(const char *mainText, const char *details, const char *language)
{
    if (!mainText)
        mainText = "";
    if (details && *details)
        return textAllocFormat("%s\r\r%s", mainText, details);
    return textAllocFormat("%s%s", mainText, errorPointerSentence(language));
}
