#include "app/FrenchTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installToolkitFrench(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    // Beside the program first, where the Windows installer puts them;
    // then where the system's Qt keeps them.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(frenchLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return QCoreApplication::installTranslator(translator);
    }
    delete translator;
    return false;
}

QLocale frenchLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}
