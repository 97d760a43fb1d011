#include "app/FrenchTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The toolkit's French with the French ellipsis ("Montrer les détails…"),
// as every text of the tool has it; asked first, it answers only for the
// texts it changes.
class FrenchEllipses : public QTranslator {
public:
    FrenchEllipses(const QTranslator& toolkit, QObject* parent) : QTranslator(parent), toolkit_(toolkit) {}

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        const QString text = toolkit_.translate(context, source, disambiguation, n);
        if (!text.endsWith(QStringLiteral("...")))
            return {};
        return text.chopped(3) + QChar(0x2026);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& toolkit_;
};

}  // namespace

bool installToolkitFrench(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    // Beside the program first, where the Windows installer puts them;
    // then where the system's Qt keeps them.
    for (const QString& folder : {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)}) {
        if (translator->load(frenchLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            // The last installed is asked first.
            return QCoreApplication::installTranslator(translator) &&
                   QCoreApplication::installTranslator(new FrenchEllipses(*translator, &application));
        }
    }
    delete translator;
    return false;
}

QLocale frenchLocale()
{
    return QLocale(QLocale::French, QLocale::France);
}
