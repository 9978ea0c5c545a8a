#include "shell/ProjectDrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace {

class TProjectDropFilter : public QObject
{
public:
    TProjectDropFilter(QWidget *window, std::function<void(const QString &)> open)
        : QObject(window), fOpen(std::move(open))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            if (DroppedProjectFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString file = DroppedProjectFile(drop->mimeData());
            if (file.isEmpty())
                return false;
            drop->acceptProposedAction();
            // Opened once the drag has ended: the open asks questions in dialogs of its own.
            QTimer::singleShot(0, this, [this, file] { fOpen(file); });
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QString &)> fOpen;
};

} // namespace

QString DroppedProjectFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return path.endsWith(QLatin1String(".prg"), Qt::CaseInsensitive) ||
                   path.endsWith(QLatin1String(".vlp"), Qt::CaseInsensitive)
               ? path
               : QString();
}

void AcceptProjectDrops(QWidget *window, std::function<void(const QString &)> open)
{
    window->setAcceptDrops(true);
    window->installEventFilter(new TProjectDropFilter(window, std::move(open)));
}
