// Typing a whole date into the source start field, with the period rules
// running on every keystroke, against typing into a plain masked line edit:
// rounds interleaved after a warm-up, medians.
#include "app/DateEdit.h"
#include "app/MainWindow.h"
#include "engine/CopyController.h"
#include "app/Dialogs.h"
#include "bench/Rounds.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <cstdio>

namespace {

// Each timed sample types 100 dates of eight digits, 800 keystrokes, so the cost of one key comes
// out of a long span rather than a single short one.
constexpr int kDates = 100;
constexpr int kRounds = 9;

// The typing itself is passed in as a callable, so both fields go through the same loop and differ
// only in the widget that receives the keys.
template <typename Type>
double usPerKeystroke(QLineEdit* edit, Type&& type)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kDates; ++i) {
        // Selecting everything first makes the new digits replace the previous date instead of
        // adding to it.
        edit->selectAll();
        // Two dates alternate, 17032025 then 03032025, so each pass changes the field's content.
        type(i % 2 ? QStringLiteral("03032025") : QStringLiteral("17032025"));
    }
    const auto end = std::chrono::steady_clock::now();
    // The divisor 8.0 is the number of digits in each date string; a date text of another length
    // needs it changed too.
    return std::chrono::duration<double, std::micro>(end - start).count() / (kDates * 8.0);
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QtDialogs dialogs;
    CopyController controller({QStringLiteral("/nonexistent")});
    // A fixed current date of 12 March 2025 keeps runs comparable whatever day they are made.
    MainWindow window(controller, dialogs, {[] { return QDate(2025, 3, 12); }});
    auto* sourceStart = window.findChild<DateEdit*>(QStringLiteral("eSrcDebut"));
    QLineEdit* field = sourceStart->lineEdit();
    QLineEdit plain;
    // The plain field borrows the date field's mask, so masking costs both sides the same.
    plain.setInputMask(sourceStart->dateFormat().inputMask);
    const std::vector<bench::Samples> samples = bench::interleave(
        {{"with the period rules",
          [&] { return usPerKeystroke(field, [&](const QString& s) { QTest::keyClicks(field, s); }); }},
         {"plain masked line edit",
          [&] { return usPerKeystroke(&plain, [&](const QString& s) { QTest::keyClicks(&plain, s); }); }}},
        kRounds);
    // The indexes follow the order of the list given to interleave; reorder both together.
    const bench::Samples& withRules = samples[0];
    const bench::Samples& bare = samples[1];
    std::printf("keystroke, median of %d interleaved rounds after a warm-up, [fastest–slowest] us:\n", kRounds);
    std::printf("with the period rules: %.1f [%.1f–%.1f], plain masked line edit: %.1f [%.1f–%.1f]\n",
                withRules.median(), withRules.low(), withRules.high(), bare.median(), bare.low(), bare.high());
    std::printf("ratio with rules / plain: %.2f\n", withRules.median() / bare.median());
    return 0;
}
