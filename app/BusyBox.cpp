#include "BusyBox.h"

#include "Dialogs.h"

#include <QWidget>

namespace {

constexpr int kDelayMs = 500;

}  // namespace

BusyBox::BusyBox(Dialogs& dialogs, QWidget& window, std::function<void()> onStop)
    : QObject(&window), dialogs_(dialogs), window_(window), onStop_(std::move(onStop))
{
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] {
        shown_ = true;
        dialogs_.showProgress(&window_, text_, onStop_);
    });
}

BusyBox::~BusyBox()
{
    end();
}

void BusyBox::begin(const QString& text)
{
    text_ = text;
    if (!shown_)
        delay_.start();
}

void BusyBox::setText(const QString& text)
{
    text_ = text;
    if (shown_)
        dialogs_.setProgressText(text);
}

void BusyBox::stopping(const QString& text)
{
    if (!shown_) {
        delay_.stop();
        shown_ = true;
        dialogs_.showProgress(&window_, text_, onStop_);
    }
    dialogs_.showStopping(text);
}

void BusyBox::end()
{
    delay_.stop();
    if (shown_) {
        shown_ = false;
        dialogs_.hideProgress();
    }
}
