#include "app/document_drag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "platform/disk_path.h"
#include "widgets/qt_text.h"

namespace {

// Cancels the running drag on a right-button press.
class CRightButtonCancel : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            QDrag::cancel();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

QMimeData* MakeDocumentDragData(const CDString& path) {
    std::string disk;
    if (!platform::ToDiskPath(path.View(), disk)) disk = path.ToStdString();
    const QByteArray bytes(disk.data(), static_cast<qsizetype>(disk.size()));
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), "file://" + bytes.toPercentEncoding("/") + "\r\n");
    data->setText(PathFromCp932(path.View()));
    return data;
}

void RunDocumentDrag(QWidget* source, QMimeData* data) {
    // The drag deletes itself once its loop has ended.
    auto* drag = new QDrag(source);
    drag->setMimeData(data);
    CRightButtonCancel cancel;
    // The drag loop filters the program's events itself; a filter installed
    // once the loop runs comes before it.
    QTimer::singleShot(0, &cancel, [&cancel] { qApp->installEventFilter(&cancel); });
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
