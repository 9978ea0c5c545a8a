// "Potwierdź ładowanie programu": the program just loaded beside the one running in the
// controller, row by row; a row whose two texts differ is shown in red.
#pragma once

#include <QDialog>
#include <QJsonObject>

class QLabel;

class TConfirmWindow : public QDialog
{
    Q_OBJECT
public:
    TConfirmWindow(const QJsonObject &desc, const QJsonObject &remoteDesc,
                   QWidget *parent = nullptr);

    static constexpr int RowCount = 5;
    // For tests: whether row r (0..4) is shown as different, and its two texts.
    bool rowDiffers(int r) const { return fDiffers[r]; }
    QString loadedText(int r) const;
    QString remoteText(int r) const;

private:
    QLabel *fLoaded[RowCount] = {};
    QLabel *fRemote[RowCount] = {};
    bool fDiffers[RowCount] = {};
};
