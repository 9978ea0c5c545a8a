// "Wysyłanie programu...": runs the upload sequence on a worker thread and shows its step, a
// progress bar while the package is posted, and "Anuluj" (later "Zamknij"). The worker hands
// every status, question and the confirmation window to the GUI thread and waits for them.
#pragma once

#include "generation/SentPackage.h"
#include "generation/Upload.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

class TSendingWindow : public QDialog
{
    Q_OBJECT
public:
    TSendingWindow(TUploadParameters parameters, std::function<QString()> compile,
                   std::function<void(QIODevice &)> writePackage, QWidget *parent = nullptr);
    ~TSendingWindow() override;

    // How the loaded program is shown for confirmation; by default the confirmation window.
    std::function<bool(const QJsonObject &desc, const QJsonObject &remoteDesc)> fConfirm;
    // The changes since the last upload, which the confirmation window shows (none when unset).
    std::function<TSentChanges()> fChanges;

    // Longest silence from the controller before a request fails.
    void setRequestTimeout(int milliseconds) { fTimeoutMs = milliseconds; }

    QString statusText() const;
    // Whether the worker still runs.
    bool workerRunning() const;
    bool failed() const { return fFailed; }
    bool finishedWork() const { return fDone; }
    QPushButton *button() const { return fButton; }
    QProgressBar *progressBar() const { return fProgress; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    friend class TSendingObserver;
    void start();
    void requestClose();
    void setStatus(const QString &text);
    void setProgress(qint64 sent, qint64 total);
    void showFailure(const QString &message);
    void finishWork(int result);

    TUploadParameters fParameters;
    std::function<QString()> fCompile;
    std::function<void(QIODevice &)> fWritePackage;
    std::unique_ptr<TUploadObserver> fObserver;
    std::unique_ptr<TUploadSequence> fSequence;
    // The worker; created once when the window is first shown and joined only by the
    // destructor, so nothing else can end its life under a waiting caller.
    std::unique_ptr<QThread> fThread;
    QLabel *fStatus = nullptr;
    QProgressBar *fProgress = nullptr;
    QPushButton *fButton = nullptr;
    int fResult = QDialog::Rejected;
    int fTimeoutMs = 30000;
    bool fInitialized = false;
    std::atomic_bool fClosing = false;
    bool fFailed = false;
    bool fDone = false;
};
