#pragma once

#include <QMargins>
#include <QObject>

class QWidget;

// Centres a top-level window on the primary screen by its outer frame. The
// frame's margins are known once the native window exists; a window manager
// that frames the window only once it is mapped gets one more centring, when
// the real frame differs from the one assumed.
class WindowCentring : public QObject {
    Q_OBJECT
public:
    explicit WindowCentring(QWidget& window);

    // Before the window is shown.
    void centre();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveToCentre(const QMargins& frameMargins);

    QWidget& window_;
    QMargins assumedFrameMargins_;
    bool frameChecked_ = true;
};
