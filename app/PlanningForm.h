#pragma once

#include "duplication/CopyRun.h"
#include "engine/model/RunSummary.h"

#include <QDate>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class CountEdit;
class DateEdit;
class Dialogs;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The window's controls, where they sit and the rules that tie its fields
// together: design positions in pixels at 96 dots per inch, scaled with the
// font on other screens. Each control keeps the object name of the
// historical form (eSrcDebut, btnCopy, …), and is named after its label for
// screen readers. The source's end follows its start and weeks; the
// destination's start is proposed on the source's weekday, its label red
// when the two weekdays differ, and its end is the last day of the last copy
// (PeriodRules).
class PlanningForm {
public:
    // Builds the controls on the window and sets the window's own look.
    // screenDpi: 0 for the primary screen's own resolution.
    PlanningForm(QWidget& window, Dialogs& dialogs, std::function<QDate()> today, double screenDpi);

    // Layout scale: 1 at 96 dots per inch.
    double scale() const { return scale_; }
    // Right-aligned on its design edge, sized to its text.
    void showLocalCentre(const QString& centre);
    // The local centre shown top right, as the question names it.
    std::string localCentre() const;
    // The local centre top right, and the centres offered: the local one
    // first. The centre typed or chosen stays shown (after a reconnection too)
    // until an item is selected.
    void showCentres(const QString& localCentre, const QStringList& sourceCentres);
    // The buttons, as the window's state allows: "GO" and "Historique…" when
    // ready, "Annuler la copie" when there is a run to undo too, named by its
    // question; why the history cannot be shown, on its button.
    void enableButtons(bool ready, const std::optional<RunSummary>& undoable, const QString& historyUnavailable);
    // The local centre chosen, as at start.
    void chooseLocalCentre();
    // From now on the fields follow the rules: attached once every control
    // holds its initial value, so that no rule runs while the window is
    // built; the end fields then show the ends of the spans at once. Whatever
    // escapes a rule reaches the default error box.
    void followRules();
    // The five values of a run, as the fields hold them.
    duplication::CopyRequest request() const;

    QLabel* sourceTitleLabel = nullptr;
    QLabel* localCentreLabel = nullptr;
    QLabel* centreLabel = nullptr;
    QComboBox* centreCombo = nullptr;
    QLabel* sourceStartLabel = nullptr;
    DateEdit* sourceStartEdit = nullptr;
    QLabel* weekCountLabel = nullptr;
    CountEdit* weekCountEdit = nullptr;
    QLabel* sourceEndLabel = nullptr;
    DateEdit* sourceEndEdit = nullptr;

    QLabel* destinationTitleLabel = nullptr;
    QLabel* destinationStartLabel = nullptr;
    DateEdit* destinationStartEdit = nullptr;
    QLabel* copyCountLabel = nullptr;
    CountEdit* copyCountEdit = nullptr;
    QLabel* destinationEndLabel = nullptr;
    DateEdit* destinationEndEdit = nullptr;

    QPushButton* historyButton = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* copyButton = nullptr;

private:
    void setUpWindow(double screenDpi);
    void createSourceArea();
    void createDestinationArea();
    void createButtons();
    void setUpAccessibility();
    void setUpTabOrder();
    QLabel* createLabel(const char* objectName, const QString& text, const QRect& designGeometry);
    DateEdit* createDateEdit(const char* objectName, const QPoint& designPosition);
    CountEdit* createCountEdit(const char* objectName, const QPoint& designPosition);
    void place(QWidget* widget, const QRect& designGeometry);
    void onSourceChanged();
    void onDestinationChanged();
    void updateDestinationEnd();
    int scaled(int designPixels) const;

    QWidget& window_;
    Dialogs& dialogs_;
    std::function<QDate()> today_;
    double scale_ = 1.0;
    QFont titleFont_;
};
