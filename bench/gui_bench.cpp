// pelmor-gui-bench: one search from the desktop program's window, timed.
//
//   pelmor-gui-bench --area DIR [--type PATTERNS] [--no-subdirs] [--shot FILE.png] KEYWORD
//
// Starts the program as `pelmor` does (settings from PELMOR_HOME; the
// offscreen platform unless QT_QPA_PLATFORM says otherwise), opens the
// search dialog with the Zelk command, fills it in, presses Zelk! and
// waits for the end of the search, then closes the window. It prints, one
// "name=value" per line: the seconds from Zelk! to the end of the search
// (wall clock, and the processor time of the process meanwhile),
// the counters, and what the result list painted meanwhile (paint events,
// and rows painted, counted per paint rectangle), so that appending can
// be seen not to repaint the whole list for every hit. --shot saves a
// picture of the window as the search ended, to look at.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/command_ids.h"
#include "app/find_dlg.h"
#include "app/find_list.h"
#include "app/main_frame.h"
#include "app/pelmor_app.h"
#include "app/pelmor_doc.h"
#include "app/profile_settings.h"
#include "platform/memory_arenas.h"
#include "results/list_entry_store.h"
#include "widgets/qt_text.h"

namespace {

struct BenchOptions {
    QString keyword;
    QString area;
    QString type = QStringLiteral("*.*");
    bool subDirs = true;
    QString shot;
};

bool ParseArguments(const QStringList& arguments, BenchOptions& out) {
    bool keywordSeen = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--area") && i + 1 < arguments.size()) {
            out.area = arguments[++i];
        } else if (argument == QLatin1String("--type") && i + 1 < arguments.size()) {
            out.type = arguments[++i];
        } else if (argument == QLatin1String("--shot") && i + 1 < arguments.size()) {
            out.shot = arguments[++i];
        } else if (argument == QLatin1String("--no-subdirs")) {
            out.subDirs = false;
        } else if (!keywordSeen && !argument.startsWith(QLatin1String("--"))) {
            out.keyword = argument;
            keywordSeen = true;
        } else {
            return false;
        }
    }
    return keywordSeen && !out.area.isEmpty();
}

// Counts the result list's paint events and the rows they cover.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(CFindList& list) : m_list(list) { list.viewport()->installEventFilter(this); }

    long events = 0;
    long rows = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++events;
            const int height = m_list.RowHeight();
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region()) {
                rows += rect.bottom() / height - rect.top() / height + 1;
            }
        }
        return false;
    }

private:
    CFindList& m_list;
};

double ProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Fills the search dialog in once it is open and presses Zelk!.
void AnswerSearchDialog(const BenchOptions& options, QElapsedTimer& clock, double& processorStart) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, options, &clock, &processorStart] {
        auto* dialog = qobject_cast<CFindDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        dialog->findChild<QComboBox*>(QStringLiteral("keyword"))->setEditText(options.keyword);
        dialog->findChild<QComboBox*>(QStringLiteral("fileType"))->setEditText(options.type);
        auto* area = dialog->findChild<QComboBox*>(QStringLiteral("area"));
        area->insertItem(0, options.area.endsWith(u'/') ? options.area : options.area + u'/');
        area->setCurrentIndex(0);
        dialog->findChild<QCheckBox*>(QStringLiteral("subDirs"))->setChecked(options.subDirs);
        dialog->findChild<QCheckBox*>(QStringLiteral("archives"))->setChecked(false);
        clock.start();
        processorStart = ProcessorSeconds();
        dialog->accept();
    });
    poll->start();
}

}  // namespace

int main(int argc, char* argv[]) {
    platform::ShareMemoryArenas();  // as the desktop program does
    if (!std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    BenchOptions options;
    if (!ParseArguments(QApplication::arguments(), options)) {
        std::fprintf(stderr,
                     "usage: pelmor-gui-bench --area DIR [--type PATTERNS] [--no-subdirs] [--shot FILE.png] KEYWORD\n");
        return 2;
    }
    CPelMorApp pelmor;
    if (!pelmor.Start({})) {
        return 1;
    }
    // The results stay out of the profile folder.
    pelmor.Settings().m_options.fDefTagAuto = 0;
    CPaintCounter paints(pelmor.List());
    QElapsedTimer clock;
    qint64 searchNs = -1;
    double processorStart = 0;
    double processorSeconds = 0;
    QObject::connect(&pelmor, &CPelMorApp::searchEnded, [&] {
        searchNs = clock.isValid() ? clock.nsecsElapsed() : -1;
        processorSeconds = ProcessorSeconds() - processorStart;
        // The last rows are painted before the window closes.
        QTimer::singleShot(0, &pelmor.Frame(), [&pelmor, &options] {
            if (!options.shot.isEmpty() && !pelmor.Frame().grab().save(options.shot)) {
                std::fprintf(stderr, "the picture could not be saved: %s\n", qPrintable(options.shot));
            }
            pelmor.Frame().close();
        });
    });
    AnswerSearchDialog(options, clock, processorStart);
    QTimer::singleShot(0, [&pelmor] { pelmor.Frame().Action(kCmdZelk)->trigger(); });
    QApplication::exec();

    const CListEntryStore& store = pelmor.Document().Store();
    std::printf("search_seconds=%.4f\nsearch_cpu_seconds=%.4f\n", searchNs / 1e9, processorSeconds);
    std::printf("summary=%s\n", pelmor.Frame().StatusText(0).toUtf8().constData());
    std::printf("paths=%u\nfiles=%u\nlines=%u\nfiles_searched=%u\n", store.Paths(), store.Files(), store.Lines(),
                store.FilesSearched());
    std::printf("list_rows=%d\nrow_height=%d\nvisible_rows=%d\n", pelmor.List().RowCount(), pelmor.List().RowHeight(),
                pelmor.List().viewport()->height() / pelmor.List().RowHeight());
    std::printf("paint_events=%ld\npainted_rows=%ld\n", paints.events, paints.rows);
    pelmor.Shutdown();
    return searchNs < 0 ? 1 : 0;
}
