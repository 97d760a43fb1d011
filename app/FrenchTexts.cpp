#include "app/FrenchTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installToolkitFrench(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (!translator->load(frenchLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QLocale frenchLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}
