// Typing a whole date into the source start field, with the period rules
// running on every keystroke, against typing into a plain masked line edit.
#include "DateEdit.h"
#include "MainWindow.h"
#include "CopyController.h"
#include "Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kDates = 300;

template <typename Type>
double usPerKeystroke(QLineEdit* edit, Type&& type)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDates; ++i) {
        edit->selectAll();
        type(i % 2 ? QStringLiteral("03032025") : QStringLiteral("17032025"));
    }
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / (kDates * 8.0);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QtDialogs dialogs;
    CopyController controller({QStringLiteral("/nonexistent")});
    MainWindow window(controller, dialogs, {[] { return QDate(2025, 3, 12); }});
    auto* sourceStart = window.findChild<DateEdit*>(QStringLiteral("eSrcDebut"));
    QLineEdit* field = sourceStart->lineEdit();
    const double withRules = usPerKeystroke(field, [&](const QString& s) { QTest::keyClicks(field, s); });

    QLineEdit plain;
    plain.setInputMask(sourceStart->dateFormat().inputMask);
    const double bare = usPerKeystroke(&plain, [&](const QString& s) { QTest::keyClicks(&plain, s); });

    std::printf("keystroke with the period rules: %.1f us, plain masked line edit: %.1f us\n", withRules, bare);
    std::printf("ratio with rules / plain: %.2f\n", withRules / bare);
    return 0;
}
