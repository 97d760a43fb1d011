// The README's pictures: the window on the sample database, and the question
// "Copier le planning ?" with its counts, rendered offscreen.
//   make-screenshots FOLDER   (with the FB_SANDBOX_* variables of a sandbox)
#include "app/FrenchTexts.h"
#include "tests/support/StartedWindow.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

// Copies at the first question; at the second shows it for real, takes its
// picture and answers "Annuler".
class PictureDialogs : public FakeDialogs {
public:
    explicit PictureDialogs(QString path) : path_(std::move(path)) {}
    CopyAnswer askCopy(const Question& question) override
    {
        if (!pictureNext) {
            pictureNext = true;
            return {CopyAnswer::Choice::CopyAll, false};
        }
        std::unique_ptr<QMessageBox> box(buildCopyQuestionBox(question));
        box->show();
        if (QTest::qWaitForWindowExposed(box.get()))
            saved = box->grab().save(path_);
        return {};
    }
    bool pictureNext = false;
    bool saved = false;

private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installToolkitFrench(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    PictureDialogs dialogs(folder + "/confirmation.png");
    testsupport::DatabaseFixture db("screenshots", {.sampleData = true});
    // Employee 503 is planned elsewhere on the afternoon of 16/04/2026.
    db.exec("INSERT INTO PLANNING (PLAN_ID, PLAN_IDEMP, PLAN_DEBUT, PLAN_FIN, PLAN_CREATION_IDCTR, PLAN_SUPPRIME) "
            "VALUES (700000001, 503, '2026-04-16 15:00', '2026-04-16 16:00', 7, 0)");
    db.commit();
    testsupport::SettingsFolder settings(testsupport::aliasOf(db.connectionString));
    CopyController controller({settings.folder()});
    MainWindow w(controller, dialogs, {[] { return QDate(2026, 3, 4); }});
    const WindowControls c(w);
    w.start();
    if (!QTest::qWaitFor([&] { return w.state() == MainWindow::State::Ready; }, testsupport::kAsLongAsItTakes))
        return 1;
    typeDate(c.sourceStart, "02032026");
    typeCount(c.copyCount, 3);
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    const bool window = w.grab().save(folder + "/screenshot.png");
    // A first copy to Easter Monday's week, then the question of two weeks
    // there: copies already there, a double-booked employee, holidays.
    typeDate(c.destinationStart, "06042026");
    typeCount(c.copyCount, 1);
    c.copyButton->click();
    if (!waitUntilIdle(w, controller))
        return 1;
    typeCount(c.copyCount, 2);
    c.copyButton->click();
    if (!waitUntilIdle(w, controller))
        return 1;
    std::printf("%s/screenshot.png: %s\n%s/confirmation.png: %s\n", argv[1], window ? "written" : "FAILED", argv[1],
                dialogs.saved ? "written" : "FAILED");
    return window && dialogs.saved ? 0 : 1;
}
