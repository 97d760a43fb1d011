/*
 * Gives a combo box its own accessibility interface. The constructor keeps the popup view's
 * selection on the current item and, the first time it runs, registers a factory that Qt calls
 * when an interface to an object is wanted. For this class the factory returns an object that
 * reads the live combo box at each call and keeps no copy of its state; what it does not treat
 * itself goes to QAccessibleWidget.
 */
#include "app/NamedComboBox.h"

#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

// As a stock combo box is read, its name aside: the list of its items (its
// popup's view, whose items and the current one a screen reader walks),
// then, when editable, its text field; "open" shows the list.
class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::ComboBox)
    {
        // Qt reports objects connected to this signal as controlled by the combo box.
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int index) const override
    {
        // The numbering must agree with childCount() and indexOfChild(): 0 is the list, 1 the text
        // field, which exists only while the box is editable.
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

    QString text(QAccessible::Text kind) const override
    {
        const QComboBox* box = this->box();
        // With no accessible name set, the base class chooses one.
        if (kind == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        if (kind == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = box()->isEditable();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        return state;
    }

private:
    // The cast holds because the factory creates this interface only for the class name
    // NamedComboBox.
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* namedComboFactory(const QString& className, QObject* object)
{
    // The name compared is the one Q_OBJECT records, so renaming the class means changing this
    // string. Returning null lets Qt try its other factories.
    if (className == QLatin1String("NamedComboBox") && object && object->isWidgetType())
        return new NamedComboAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent)
{
    // The list a screen reader walks shows the centre shown as selected,
    // popup open or not.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (QItemSelectionModel* selection = view()->selectionModel())
            selection->setCurrentIndex(model()->index(index, modelColumn(), rootModelIndex()),
                                       QItemSelectionModel::ClearAndSelect);
    });
    // A static local is initialised once, so the factory is registered with the first box and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboFactory);
        return true;
    }();
    (void)installed;
}
