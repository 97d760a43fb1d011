/*
 * Marks a widget with a dynamic property, which an accessibility factory looks for to give that
 * widget the window role.
 */
#include "app/WindowAccessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr const char* kReadAsWindow = "duplicationReadAsWindow";

QAccessibleInterface* windowFactory(const QString&, QObject* object)
{
    if (object && object->isWidgetType() && object->property(kReadAsWindow).toBool())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

void readAsWindow(QWidget& window)
{
    // The static's initialiser runs once, so marking several windows installs a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
    window.setProperty(kReadAsWindow, true);
}
