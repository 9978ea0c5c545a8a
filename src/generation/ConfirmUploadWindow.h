// "Potwierdź ładowanie programu": the program just loaded beside the one running in the
// controller, row by row; a row whose two texts differ is shown in red. When a package of an
// earlier upload was kept, how many changes there are since, with a button listing them.
#pragma once

#include "generation/SentPackage.h"

#include <QDialog>
#include <QJsonObject>

class QLabel;
class QPushButton;

class TConfirmWindow : public QDialog
{
    Q_OBJECT
public:
    TConfirmWindow(const QJsonObject &desc, const QJsonObject &remoteDesc,
                   QWidget *parent = nullptr, const TSentChanges *changes = nullptr);

    static constexpr int RowCount = 5;
    // For tests: whether row r (0..4) is shown as different, and its two texts.
    bool rowDiffers(int r) const { return fDiffers[r]; }
    QString loadedText(int r) const;
    QString remoteText(int r) const;
    // The changes line ("Zmiany od ostatniego wysłania: 3"; null without a kept package) and
    // the button listing them.
    QLabel *changesLabel() const { return fChangesLabel; }
    QPushButton *changesButton() const { return fChangesButton; }
    // The window listing the changes (opened by the button).
    static void ShowChanges(const std::vector<TProjectDifference> &differences, QWidget *parent);

private:
    QLabel *fLoaded[RowCount] = {};
    QLabel *fRemote[RowCount] = {};
    bool fDiffers[RowCount] = {};
    QLabel *fChangesLabel = nullptr;
    QPushButton *fChangesButton = nullptr;
};
