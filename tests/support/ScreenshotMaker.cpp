// The README's pictures: the window on the sample database, and the question
// "Copier le planning ?" with its counts, rendered offscreen.
//   make-screenshots FOLDER   (with the FB_SANDBOX_* variables of a sandbox)
#include "StartedWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

// Shows each question for real, takes its picture and answers "Annuler".
class PictureDialogs : public FakeDialogs {
public:
    explicit PictureDialogs(QString path) : path_(std::move(path)) {}
    bool confirm(const Question& question) override
    {
        std::unique_ptr<QMessageBox> box(buildQuestionBox(question));
        box->show();
        if (!QTest::qWaitForWindowExposed(box.get()))
            return false;
        saved = box->grab().save(path_);
        return false;
    }
    bool saved = false;

private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-screenshots FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));

    PictureDialogs dialogs(folder + "/confirmation.png");
    testsupport::DatabaseFixture db("screenshots", {.sampleData = true});
    testsupport::SettingsFolder settings(testsupport::aliasOf(db.connectionString));
    CopyController controller({settings.folder()});
    MainWindow w(controller, dialogs, {[] { return QDate(2026, 3, 4); }});
    const WindowControls c(w);
    w.start();
    if (!QTest::qWaitFor([&] { return w.state() == MainWindow::State::Ready; }, 60000))
        return 1;
    typeDate(c.sourceStart, "02032026");
    typeCount(c.copyCount, 3);
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    const bool window = w.grab().save(folder + "/screenshot.png");
    c.copyButton->click();
    if (!waitUntilIdle(w, controller))
        return 1;
    std::printf("%s/screenshot.png: %s\n%s/confirmation.png: %s\n", argv[1], window ? "written" : "FAILED", argv[1],
                dialogs.saved ? "written" : "FAILED");
    return window && dialogs.saved ? 0 : 1;
}
