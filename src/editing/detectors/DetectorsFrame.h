// Base of the detectors window's list pages (queue channels, statistics, reporting points).
// A page edits its part of the window's working copy; it says when it changed, lists its errors
// for the close dialog, and on Save ends any open cell editing so the copy is complete.
#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QHBoxLayout;
class QPushButton;
class TCheckedCellDelegate;
class TDetectorsData;

class TDetectorsFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TDetectorsFrame(TDetectorsData &data, QWidget *parent = nullptr);

    // Ends open cell editing; returns the reason a cell refuses its text, empty when none does.
    virtual QString Save() = 0;
    // Every error of the page, in row order.
    virtual QStringList Validate() const = 0;

Q_SIGNALS:
    void fChanged(TDetectorsFrame *sender);

protected:
    void InvokeChanged() { Q_EMIT fChanged(this); }
    TDetectorsData &Data() const { return fData; }
    // Commits every delegate of the view; the first refusal, empty when none.
    static QString CommitView(QAbstractItemView *view);
    static QPushButton *ToolButton(const QString &text, const QString &hint, QWidget *parent);
    // The row of "Dodaj" and "Usuń" above a list, hinted "Dodaj <what>" / "Usuń <what>"; named
    // gives the buttons the object names "add" and "remove".
    QHBoxLayout *AddRemoveRow(const QString &what, const std::function<void()> &add,
                              const std::function<void()> &remove, bool named = false);

private:
    TDetectorsData &fData;
};
