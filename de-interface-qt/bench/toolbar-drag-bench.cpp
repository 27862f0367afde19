// One pointer move of a drag in the toolbar configuration dialog, over an editing area of 60
// tools in 8 menus beside the hidden tools: the move event through the dialog's filter (hit
// tests and the target rules) and the repaint of the area into its off-screen picture. The floor
// draws the same cells with bare calls: fill, picture and frame per cell. Reported: the median
// and 95th percentile of the frames, the floor's median, their ratio and the share of the 16.7 ms
// frame budget (the goal: the 95th percentile within half of it).
#include "interface-qt/pictures.h"
#include "toolbar-configuration/toolbar-configuration-dialog.h"

#include "de/de.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Compares the dialog's handling of a drag with plain painting of the same cells. Editor fills a
// dialog with menus, tools and made-up bitmaps and sends it mouse events; dragMove presses on a
// tool, times one move and repaint per iteration, then times floorFrame over the cells as the drag
// left them. percentile turns both series into counters. The order in main matters: Qt and the
// engine must be up before an Editor exists, and the engine ends after it is gone.
constexpr int kMenus = 8;
constexpr int kTools = 60;
constexpr int kFrames = 200;
constexpr double kBudgetMs = 1000.0 / 60.0;

using Ms = std::chrono::duration<double, std::milli>;

// Gives the bitmap an id because getIcon caches only bitmaps that have one. The pixels are written
// through the pointer got from get_bitmap_data, so the allocation must come first. The caller owns
// the object.
sDEObject* picture(int shade)
{
    sDEObject* bitmap = DECreateObject(de::id::bitmap, nullptr, nullptr);
    DEAssignID(bitmap);
    DEBitmapData size{48, 36, 0, 0, nullptr};
    DEProcessMessage(bitmap, de::id::allocate_bitmap_data, &size);
    DEBitmapData pixels{};
    DEProcessMessage(bitmap, de::id::get_bitmap_data, &pixels);
    for (int i = 0; i < 48 * 36; ++i) {
        pixels.pixels[4 * i] = static_cast<unsigned char>(shade);
        pixels.pixels[4 * i + 1] = static_cast<unsigned char>(i % 251);
        pixels.pixels[4 * i + 2] = 120;
        pixels.pixels[4 * i + 3] = 255;
    }
    return bitmap;
}

struct Editor {
    deqt::ToolbarConfigurationDialog dialog{nullptr, nullptr};
    std::vector<sDEObject*> pictures;

    Editor()
    {
        deqt::ToolbarRegions regions = dialog.regions();
        for (int m = 0; m < kMenus; ++m) {
            deqt::toolMenu* menu = deqt::addMenu(nullptr, regions.nShownMenus, regions.shownMenus, nullptr, nullptr);
            // Deals the tools out in turn: menu 0 gets 0, 8, up to 56, so the first four menus
            // hold eight tools and the last four seven, 60 in all.
            for (int t = m; t < kTools; t += kMenus) {
                deqt::toolItem* item = deqt::addItem(nullptr, &menu->nItems, &menu->items, nullptr, nullptr);
                // No engine object stands behind this value; it gives the tools distinct
                // addresses, tool 3 getting 0x1030.
                item->tool = reinterpret_cast<sDEObject*>(std::uintptr_t(0x1000 + 16 * t));
                pictures.push_back(picture(t * 4));
                item->bitmap = pictures.back();
            }
        }
        dialog.updateMenus();
        dialog.drawingArea->resize(dialog.drawingArea->minimumSize().expandedTo({900, 500}));
        dialog.updateContent();
    }
    ~Editor()
    {
        for (sDEObject* p : pictures)
            DEDestroyObject(p);
    }

    // Delivers the event before returning, so the caller's clock covers its handling. A move names
    // no button as its cause; the held ones are passed in buttons.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, dialog.drawingArea->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.drawingArea, &event);
    }

    // The pointer's path: across every menu's column of tools, back and forth.
    QPoint pathPoint(int frame) const
    {
        // Leaves a margin of 20 pixels at both sides: in an area 900 wide x runs from 20 to 879,
        // and frame 24 gives 20 + 888 % 860 = 48.
        const int width = dialog.drawingArea->width() - 40;
        const int x = 20 + (frame * 37) % width;
        const int y = 20 + (frame * 53) % 420;
        return {x, y};
    }
};

// The same cells drawn with bare calls.
void floorFrame(const Editor& editor, QPixmap& canvas, const std::vector<QPixmap>& icons)
{
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    deqt::ToolbarRegions regions = const_cast<Editor&>(editor).dialog.regions();
    // Editor stored the pictures menu by menu, the order of this walk, so next pairs tools and
    // icons alike until a tool moves; the remainder keeps the index in range.
    std::size_t next = 0;
    for (int i = 0; i < *regions.nShownMenus; ++i) {
        const deqt::toolMenu* menu = (*regions.shownMenus)[i];
        painter.fillRect(menu->x, menu->y, menu->width, menu->height, QColor(240, 240, 240));
        for (int j = 0; j < menu->nItems; ++j) {
            const deqt::toolItem* item = menu->items[j];
            painter.fillRect(item->x, item->y, item->width, item->height, QColor(240, 240, 240));
            painter.drawPixmap(item->x, item->y, icons[next++ % icons.size()]);
            painter.setPen(QPen(QColor(160, 160, 160), 2));
            painter.drawRect(item->x, item->y, item->width, item->height);
        }
    }
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

void dragMove(benchmark::State& state)
{
    Editor editor;
    deqt::ToolbarRegions regions = editor.dialog.regions();
    const deqt::toolItem* first = (*regions.shownMenus)[0]->items[0];
    const QPoint grab(first->x + 10, first->y + 10);
    editor.send(QEvent::MouseMove, grab, Qt::NoButton);
    // The press must come before the timed moves, and no release follows, so the frames belong to
    // one drag.
    editor.send(QEvent::MouseButtonPress, grab, Qt::LeftButton);

    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        editor.send(QEvent::MouseMove, editor.pathPoint(frame++), Qt::LeftButton);
        editor.dialog.updateContent();
        const double ms = Ms(std::chrono::steady_clock::now() - start).count();
        frames.push_back(ms);
        // Manual time is given in seconds: 4 ms is passed as 0.004.
        state.SetIterationTime(ms / 1000.0);
    }

    std::vector<QPixmap> icons;
    for (sDEObject* p : editor.pictures)
        icons.push_back(deqt::convertDEBitmapToPixmap(p));
    QPixmap canvas(editor.dialog.drawingArea->size());
    std::vector<double> floors;
    for (int i = 0; i < kFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        floorFrame(editor, canvas, icons);
        floors.push_back(Ms(std::chrono::steady_clock::now() - start).count());
    }
    const double median = percentile(frames, 0.5);
    const double p95 = percentile(frames, 0.95);
    const double floor = percentile(floors, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p95_ms"] = p95;
    state.counters["floor_ms"] = floor;
    state.counters["median_over_floor"] = median / floor;
    state.counters["p95_over_budget"] = p95 / kBudgetMs;
}
BENCHMARK(dragMove)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt picks its platform when this object is made, so the variable is set before it; the 0 lets
    // a value already in the environment win.
    QApplication app(argc, argv);
    if (DEInitialize(L"bench", "lib") < 0) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DETerminate();
    return 0;
}
