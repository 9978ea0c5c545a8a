#include "generation/SendingWindow.h"

#include "generation/ConfirmUploadWindow.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"
#include "model/Questions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

// Runs on the worker thread; every call hands its work to the window on the GUI thread.
class TSendingObserver : public TUploadObserver
{
public:
    explicit TSendingObserver(TSendingWindow *window) : fWindow(window) {}

    void status(const QString &text) override
    {
        onGui([this, text] { fWindow->setStatus(text); });
    }
    void progress(qint64 sent, qint64 total) override
    {
        QMetaObject::invokeMethod(
            fWindow, [w = fWindow, sent, total] { w->setProgress(sent, total); },
            Qt::QueuedConnection);
    }
    bool continueAfterCompilerOutput(const QString &) override
    {
        bool goOn = false;
        onGui([&goOn] {
            goOn = Questions().ask(QStringLiteral("Wystąpił błąd kompilacji projektu. Wysłana "
                                                  "paczka nie będzie zawierała programu.\n"
                                                  "Czy chcesz kontynuować?"),
                                   TAskButtons::YesNo) == TAnswer::Yes;
        });
        return goOn;
    }
    bool confirm(const QJsonObject &desc, const QJsonObject &remoteDesc) override
    {
        bool keep = false;
        onGui([this, &keep, &desc, &remoteDesc] { keep = fWindow->fConfirm(desc, remoteDesc); });
        return keep;
    }

private:
    // Nothing more is shown once the window is closing; the sequence then fails on its own.
    template <typename F>
    void onGui(F f)
    {
        if (fWindow->fClosing)
            return;
        QMetaObject::invokeMethod(
            fWindow,
            [w = fWindow, f] {
                if (!w->fClosing)
                    f();
            },
            Qt::BlockingQueuedConnection);
    }

    TSendingWindow *fWindow;
};

TSendingWindow::TSendingWindow(TUploadParameters parameters, std::function<QString()> compile,
                               std::function<void(QIODevice &)> writePackage, QWidget *parent)
    : QDialog(parent), fParameters(std::move(parameters)), fCompile(std::move(compile)),
      fWritePackage(std::move(writePackage))
{
    setWindowTitle(QStringLiteral("Wysyłanie programu..."));
    fConfirm = [this](const QJsonObject &desc, const QJsonObject &remoteDesc) {
        const TSentChanges changes = fChanges ? fChanges() : TSentChanges();
        TConfirmWindow window(desc, remoteDesc, this, &changes);
        return window.exec() == QDialog::Accepted;
    };
    fStatus = new QLabel;
    fStatus->setTextFormat(Qt::PlainText);
    fStatus->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    fProgress = new QProgressBar;
    fProgress->setRange(0, 1);
    fProgress->setValue(0);
    fProgress->setTextVisible(false);
    fButton = new QPushButton(QStringLiteral("Anuluj"));
    connect(fButton, &QPushButton::clicked, this, &TSendingWindow::requestClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fStatus);
    layout->addWidget(fProgress);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(fButton);
    layout->addLayout(row);
}

TSendingWindow::~TSendingWindow()
{
    if (fThread) {
        fClosing = true;
        if (fSequence)
            fSequence->abort();
        // The worker may be waiting for the GUI thread; keep serving it until it ends, but
        // take no input: a click now could start another upload or open a nested dialog.
        while (!fThread->wait(10))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool TSendingWindow::workerRunning() const
{
    return fThread && !fThread->isFinished();
}

QString TSendingWindow::statusText() const
{
    return fStatus->text();
}

void TSendingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fInitialized) {
        fInitialized = true;
        fResult = QDialog::Rejected;
        fClosing = false;
        QMetaObject::invokeMethod(this, &TSendingWindow::start, Qt::QueuedConnection);
    }
}

void TSendingWindow::start()
{
    if (fThread)
        return;
    fObserver = std::make_unique<TSendingObserver>(this);
    fSequence = std::make_unique<TUploadSequence>(fParameters, fCompile, fWritePackage, *fObserver);
    fSequence->setRequestTimeout(fTimeoutMs);
    fThread.reset(QThread::create([this] {
        int result = QDialog::Rejected;
        // Whatever the sequence throws (a TError, or memory running out on a huge reply or
        // package) ends the upload with a message, never the program.
        try {
            if (fSequence->run() == TUploadSequence::TResult::Loaded)
                result = QDialog::Accepted;
        } catch (const std::exception &e) {
            if (!fClosing) {
                const QString message = ErrorMessage(e);
                QMetaObject::invokeMethod(
                    this, [this, message] { showFailure(message); }, Qt::BlockingQueuedConnection);
            }
        }
        QMetaObject::invokeMethod(
            this, [this, result] { finishWork(result); }, Qt::QueuedConnection);
    }));
    fThread->start();
}

void TSendingWindow::setStatus(const QString &text)
{
    fStatus->setText(text);
    if (text == QLatin1String("Wysyłanie programu...")) {
        fProgress->setRange(0, 1);
        fProgress->setValue(0);
    }
}

void TSendingWindow::setProgress(qint64 sent, qint64 total)
{
    if (total <= 0)
        return;
    // QProgressBar counts in int; scale large bodies down to keep the ratio.
    const int scale = total > INT_MAX ? int(total / INT_MAX) + 1 : 1;
    fProgress->setRange(0, int(total / scale));
    fProgress->setValue(int(sent / scale));
}

void TSendingWindow::showFailure(const QString &message)
{
    if (fClosing)
        return;
    Questions().error(QStringLiteral("Wystąpił błąd:\n") + message);
    fFailed = true;
    fStatus->setText(QStringLiteral("Wystąpił błąd."));
    fProgress->setRange(0, 1);
    fProgress->setValue(1);
    // The error state of the bar: full length in the error colour.
    QPalette p = fProgress->palette();
    p.setColor(QPalette::Highlight, QColor(200, 30, 30));
    fProgress->setPalette(p);
}

void TSendingWindow::finishWork(int result)
{
    fDone = true;
    fResult = result;
    fButton->setText(QStringLiteral("Zamknij"));
}

void TSendingWindow::requestClose()
{
    fClosing = true;
    if (fSequence && !fDone)
        fSequence->abort();
    done(fResult);
}

void TSendingWindow::reject()
{
    requestClose();
}

void TSendingWindow::closeEvent(QCloseEvent *event)
{
    fClosing = true;
    if (fSequence && !fDone)
        fSequence->abort();
    event->accept();
    QDialog::closeEvent(event);
}
