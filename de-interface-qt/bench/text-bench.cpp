// Frame time of 100 labels of about 20 characters with one live value each, drawn as a 3D view
// draws its texts every frame: each measured on a 32 x 32 bitmap device at a layout width of
// 1000, drawn on a bitmap device of the measured size and copied as tinted RGBA. The first frame
// builds every text from its markup and the owner's value; the steady frames find them built and
// laid out. The floor draws the same laid-out documents with bare calls: an image of the size,
// filled, QTextDocument::drawContents, and the same RGBA copy. Both sides must give the same
// pixels. Each run reports the median steady frame, the first frame, the floor's median, their
// ratio and the share of the 16.7 ms frame budget; a second run times a label nested 100,000 tags
// deep, built and drawn once. A third times one keystroke of a label edit: the typed own text shown
// in a 200-character label with five live values (asked of their owner again), measured and drawn
// as above; its floor reads the HTML of the same shown document with Qt's own reader, lays it out
// and draws it. It reports the 95th percentile of both, their ratio and the share of a quarter of
// the frame budget, the goal.
#include "interface-qt/text-interface.h"
#include "text-kernel/rich-text.h"
#include "text-kernel/text-kernel.h"
#include "text-kernel/text.h"

#include "de/de.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kOwnerClass = 9200;
constexpr int kLabels = 100;
constexpr int kWarmUp = 5;
constexpr int kFrames = 60;
constexpr double kBudgetMs = 1000.0 / 60.0;
// As a 3D view draws its texts: white and transparent around black ink, tinted with its colour.
const unsigned char kBackground[4] = {255, 255, 255, 0};
const unsigned char kColour[4] = {20, 40, 160, 255};
const DEFontInfo kFont{L"Helvetica", 10, 0};

int ownerProc(sDEObject* object, int messageId, void* data)
{
    if (messageId != de::id::get_text_field)
        return DEGetClassMessageProc(de::id::object)(object, messageId, data);
    auto* info = static_cast<DETextFieldInfo*>(data);
    const std::wstring value = std::to_wstring(info->index) + L".25";
    info->out->putString(info->out->data, value.c_str(), static_cast<int>(value.size()));
    return 1;
}

using Ms = std::chrono::duration<double, std::milli>;

double timed(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return Ms(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The pictures of one frame, label after label.
using Frame = std::vector<std::vector<unsigned char>>;

// One label as a 3D view draws it; its copied pixels go to the frame.
void drawLabel(sTKHandle* text, Frame* frame)
{
    sTKRenderDevice* measure = deqt::TKICreateBitmapDevice(32, 32, nullptr);
    deqt::TKISetFont(measure, &kFont, 1.0);
    int w = 1000, h = 0;
    deqt::TKIGetTextBoundingRect(text, measure, &w, &h);
    deqt::TKIDestroyDevice(measure);
    sTKRenderDevice* device = deqt::TKICreateBitmapDevice(w, h, kBackground);
    deqt::TKISetFont(device, &kFont, 1.0);
    deqt::TKIRenderText(text, device, 0, 0, 0, 0, w, h, false);
    int bw = 0, bh = 0;
    const unsigned char* pixels = nullptr;
    if (deqt::TKIGetBitmap(device, &bw, &bh, &pixels, kColour) == 1 && frame)
        frame->emplace_back(pixels, pixels + std::size_t(bw) * std::size_t(bh) * 4);
    deqt::TKIDestroyDevice(device);
}

// The same picture with bare calls: the copy turns ink into the colour's opacity.
void drawFloor(QTextDocument& document, QSize size, Frame* frame)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    painter.end();
    std::vector<unsigned char> copy(std::size_t(size.width()) * std::size_t(size.height()) * 4);
    for (int row = 0; row < size.height(); ++row) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        unsigned char* target = copy.data() + std::size_t(size.height() - 1 - row) * std::size_t(size.width()) * 4;
        for (int column = 0; column < size.width(); ++column, target += 4) {
            target[0] = kColour[0];
            target[1] = kColour[1];
            target[2] = kColour[2];
            target[3] = static_cast<unsigned char>(255 - qRed(source[column]));
        }
    }
    if (frame)
        frame->push_back(std::move(copy));
}

void labels(benchmark::State& state)
{
    sDEObject* owner = DECreateObject(kOwnerClass, nullptr, nullptr);
    std::vector<sTKHandle*> texts;
    for (int i = 0; i < kLabels; ++i) {
        const std::wstring markup = L"Side A" + std::to_wstring(i % 10) + L"B" + std::to_wstring(i) +
                                    L" = <t3object index=" + std::to_wstring(i) + L" facet=x precision=2></t3object> cm";
        texts.push_back(deqt::TKICreateText(owner));
        deqt::TKITextParse(texts.back(), markup.c_str());
    }
    auto drawAll = [&](Frame* frame) {
        for (sTKHandle* t : texts)
            drawLabel(t, frame);
    };
    const double first = timed([&] { drawAll(nullptr); });
    Frame ours;
    drawAll(&ours);

    // The floor draws the documents the labels were laid out in, as they are.
    std::vector<std::unique_ptr<QTextDocument>> documents;
    std::vector<QSize> sizes;
    for (sTKHandle* t : texts) {
        const deqt::RichText& rt = *static_cast<deqt::Text*>(t)->richText;
        documents.emplace_back(rt.textDocument->clone());
        sizes.emplace_back(rt.usedWidth(), rt.usedHeight());
    }
    auto drawFloors = [&](Frame* frame) {
        for (std::size_t i = 0; i < documents.size(); ++i)
            drawFloor(*documents[i], sizes[i], frame);
    };
    Frame floorFrame;
    drawFloors(&floorFrame);
    if (ours != floorFrame)
        state.SkipWithError("the labels and the floor drew different pixels");

    std::vector<double> floorTimes;
    for (int i = 0; i < kWarmUp; ++i)
        drawFloors(nullptr);
    for (int i = 0; i < kFrames; ++i)
        floorTimes.push_back(timed([&] { drawFloors(nullptr); }));
    for (int i = 0; i < kWarmUp; ++i)
        drawAll(nullptr);
    std::vector<double> times;
    for (auto _ : state) {
        const double t = timed([&] { drawAll(nullptr); });
        times.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    for (sTKHandle* t : texts)
        deqt::TKIDestroyText(t);
    DEDestroyObject(owner);
    const double steady = median(times);
    const double floor = median(floorTimes);
    state.counters["first_ms"] = first;
    state.counters["steady_ms"] = steady;
    state.counters["floor_ms"] = floor;
    state.counters["steady_over_floor"] = steady / floor;
    state.counters["first_over_budget"] = first / kBudgetMs;
    state.counters["steady_over_budget"] = steady / kBudgetMs;
}

BENCHMARK(labels)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// A hostile label: its markup read, built and drawn once.
void deepLabel(benchmark::State& state)
{
    std::wstring markup;
    for (int i = 0; i < 100000; ++i)
        markup += L"<b>";
    markup += L"deep";
    for (int i = 0; i < 100000; ++i)
        markup += L"</b>";
    for (auto _ : state) {
        sTKHandle* text = deqt::TKICreateText(nullptr);
        const double t = timed([&] {
            deqt::TKITextParse(text, markup.c_str());
            drawLabel(text, nullptr);
        });
        deqt::TKIDestroyText(text);
        state.SetIterationTime(t / 1000.0);
        state.counters["over_budget"] = t / kBudgetMs;
    }
}

BENCHMARK(deepLabel)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

double percentile95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// One keystroke of a label edit: the own text typed so far, shown in front of the live values.
void labelKeystroke(benchmark::State& state)
{
    sDEObject* owner = DECreateObject(kOwnerClass, nullptr, nullptr);
    const std::wstring own = L"The side AB1 of the triangle ABC, measured from the foot of its height to the corner "
                             L"where the two planes meet, and the angles at both ends of the side AB1, which stay as drawn: ";
    std::wstring tail;
    for (int i = 0; i < 5; ++i)
        tail += L" <t3object index=" + std::to_wstring(i) + L" facet=x precision=2></t3object>";
    sTKHandle* text = deqt::TKICreateText(owner);
    deqt::TKITextParse(text, (own + tail).c_str());
    drawLabel(text, nullptr);
    constexpr int kVariants = 9;
    auto typed = [&](int keystroke) { return own.substr(0, own.size() - kVariants + std::size_t(keystroke % kVariants)); };
    auto keystroke = [&](int k, Frame* frame) {
        deqt::TKISetFromEdit(text, typed(k).c_str(), -2);
        drawLabel(text, frame);
    };

    // The floor reads what each keystroke shows, as HTML, with Qt's reader.
    std::vector<QString> html;
    Frame ours;
    for (int k = 0; k < kVariants; ++k) {
        keystroke(k, &ours);
        html.push_back(static_cast<deqt::Text*>(text)->richText->textDocument->toHtml());
    }
    const int shownLength = int(static_cast<deqt::Text*>(text)->richText->plainText().size());
    auto floorKeystroke = [&](int k) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setHtml(html[std::size_t(k % kVariants)]);
        document.setTextWidth(1000);
        const QSize size(int(std::ceil(document.idealWidth())), int(std::ceil(document.size().height())));
        drawFloor(document, size, nullptr);
    };
    std::vector<double> floorTimes;
    for (int k = 0; k < 200; ++k)
        floorTimes.push_back(timed([&] { floorKeystroke(k); }));
    std::vector<double> times;
    int k = 0;
    for (auto _ : state) {
        const double t = timed([&] { keystroke(k++, nullptr); });
        times.push_back(t);
        state.SetIterationTime(t / 1000.0);
    }
    deqt::TKIDestroyText(text);
    DEDestroyObject(owner);
    const double p95 = percentile95(times);
    const double floor = percentile95(floorTimes);
    state.counters["shown_chars"] = shownLength;
    state.counters["p95_ms"] = p95;
    state.counters["floor_p95_ms"] = floor;
    state.counters["p95_over_floor"] = p95 / floor;
    state.counters["p95_over_quarter_budget"] = p95 / (kBudgetMs / 4);
}

BENCHMARK(labelKeystroke)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (DEInitialize(L"bench", "lib") < 0 || !deqt::registerTextInterfaceClass() ||
        DERegisterClass(kOwnerClass, de::id::object, 0, ownerProc) <= 0) {
        std::fprintf(stderr, "the engine and the text interface did not start\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DETerminate();
    return 0;
}
