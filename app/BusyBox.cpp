#include "BusyBox.h"

#include "Dialogs.h"

namespace {

constexpr int kDelayMs = 500;

}  // namespace

BusyBox::BusyBox(Dialogs& dialogs, std::function<void()> onStop, QObject* parent)
    : QObject(parent), dialogs_(dialogs), onStop_(std::move(onStop))
{
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] {
        shown_ = true;
        dialogs_.showProgress(text_, onStop_);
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

void BusyBox::end()
{
    delay_.stop();
    if (shown_) {
        shown_ = false;
        dialogs_.hideProgress();
    }
}
