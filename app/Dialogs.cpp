#include "Dialogs.h"

#include "CalendarDialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

Dialogs* installed = nullptr;

void centreOnScreen(QWidget& dialog)
{
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        dialog.move(area.x() + (area.width() - dialog.width()) / 2, area.y() + (area.height() - dialog.height()) / 2);
    }
}

// A modal message box; returns true when OK closed it.
bool messageBox(QMessageBox::Icon icon, const QString& title, const QString& text, bool withCancel)
{
    QMessageBox box(icon, title, text, QMessageBox::NoButton);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (withCancel) {
        QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    } else {
        box.setEscapeButton(ok);
    }
    box.setDefaultButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    centreOnScreen(box);
    box.exec();
    return box.clickedButton() == ok;
}

}  // namespace

void QtDialogs::error(const QString& text)
{
    messageBox(QMessageBox::Critical, QStringLiteral("Erreur"), text, false);
}

bool QtDialogs::confirm(const QString& text)
{
    return messageBox(QMessageBox::Question, QStringLiteral("Confirmation"), text, true);
}

void QtDialogs::information(const QString& text)
{
    messageBox(QMessageBox::Information, QStringLiteral("Information"), text, false);
}

void QtDialogs::applicationError(const QString& title, const QString& text)
{
    messageBox(QMessageBox::Critical, title, text, false);
}

std::optional<QDate> QtDialogs::pickDate(QWidget* field, const QDate& current)
{
    CalendarDialog dialog(current, field);
    dialog.placeBelow(field);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.selectedDate();
    return std::nullopt;
}

Dialogs& dialogs()
{
    static QtDialogs real;
    return installed ? *installed : real;
}

void setDialogs(Dialogs* replacement)
{
    installed = replacement;
}
