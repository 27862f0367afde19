// What printing and progressive pictures show while they render: the page being printed, the
// tiles done, and whether the user cancelled. The dialogs are made through a factory that the
// program may replace; the one in place shows the print or picture progress dialog, with
// Suspend, Resume and Cancel.
#ifndef KX3DE_INTERFACE_QT_PRINT_PROGRESS_H
#define KX3DE_INTERFACE_QT_PRINT_PROGRESS_H

#include <functional>
#include <memory>

class QWidget;

namespace deqt {

class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void setPage(int page, int last) = 0;
    virtual void setProgress(int done, int total) = 0;
    // The user closed or cancelled it.
    virtual bool cancelled() const = 0;
};

// bitmap: the progress of a picture, which has no pages.
using PrintProgressFactory = std::function<std::unique_ptr<PrintProgress>(QWidget* parent, bool bitmap)>;

std::unique_ptr<PrintProgress> makePrintProgress(QWidget* parent, bool bitmap);
// Replaces the factory; an empty one puts the plain dialog back. Answers the one replaced.
PrintProgressFactory setPrintProgressFactory(PrintProgressFactory factory);

} // namespace deqt

#endif
