// "Status wydruku": the small window shown while a long print run lays its pages out, with the
// page being made ("Tworzenie strony %p") and "Anuluj". While it lives the program shows the
// busy cursor. Pages are made on the GUI thread; the window keeps it answering.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

class TPrintStatusWindow : public QDialog
{
    Q_OBJECT
public:
    // The text shown while pages are made; %p stands for the page number.
    static inline const QString MakingPage = QStringLiteral("Tworzenie strony %p");

    explicit TPrintStatusWindow(QWidget *parent = nullptr);
    ~TPrintStatusWindow() override;

    // The window appears only when a run lasts longer than this (a short run does not flash it).
    void SetShowDelay(int ms) { fShowDelay = ms; }
    // Called as every page starts: shows its number (a few times a second, so a run of
    // thousands of pages is not slowed down by the window) and handles pending events.
    void PageMade(int page);
    bool Cancelled() const { return fCancelled; }
    QString Text() const;

protected:
    void reject() override;

private:
    void showPage(int page);

    QLabel *fLabel;
    QPushButton *fCancel;
    QElapsedTimer fStarted;
    QElapsedTimer fShown;
    int fShowDelay = 400;
    bool fCancelled = false;
};
