#pragma once

#include <QDate>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

class CountEdit;
class DateEdit;
class Dialogs;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// The window's controls and where they sit: design positions in pixels at 96
// dots per inch, scaled with the font on other screens. Each control keeps
// the object name of the historical form (eSrcDebut, btnCopy, …), and is
// named after its label for screen readers.
class PlanningForm {
public:
    // Builds the controls on the window and sets the window's own look.
    // screenDpi: 0 for the primary screen's own resolution.
    PlanningForm(QWidget& window, Dialogs& dialogs, std::function<QDate()> today, double screenDpi);

    // Layout scale: 1 at 96 dots per inch.
    double scale() const { return scale_; }
    // Right-aligned on its design edge, sized to its text.
    void showLocalCentre(const QString& centre);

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
    int scaled(int designPixels) const;

    QWidget& window_;
    Dialogs& dialogs_;
    std::function<QDate()> today_;
    double scale_ = 1.0;
    QFont titleFont_;
};
