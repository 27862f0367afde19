// The browser's notifications of requested addresses reach the instance with the reasons of the
// instance's own list.
#include "table-browser.h"

#include "plugin/plugin-functions.h"
#include "plugin/qnp-instance.h"

#include <QList>

namespace tivra::plugin::test {
namespace {

class RecordingInstance : public QNPInstance {
public:
    void notifyURL(const QString& url, Reason reason, void* notifyData) override
    {
        urls.append(url);
        reasons.append(int(reason));
        data.append(notifyData);
    }
    QStringList urls;
    QList<int> reasons;
    QList<void*> data;
};

TEST(URLNotifyTest, ReasonsArriveInTheInstancesTermsAndUnknownOnesAsUnknown)
{
    _NPInstance record;
    next_pi = &record;
    RecordingInstance instance;
    NPP_t npp{};
    npp.pdata = &record;
    int token = 0;
    struct Case {
        NPReason reason;
        int arrives;
    };
    const Case cases[] = {{NPRES_DONE, 0}, {NPRES_NETWORK_ERR, 2}, {NPRES_USER_BREAK, 1}, {NPReason(7), -1}};
    for (const Case& c : cases)
        NPP_URLNotify(&npp, "https://example.org/Grüße.kx3", c.reason, &token);
    EXPECT_EQ(instance.reasons, (QList<int>{0, 2, 1, -1}));
    EXPECT_EQ(instance.urls.value(0), QStringLiteral("https://example.org/Grüße.kx3"));
    EXPECT_EQ(instance.data.value(3), &token);
    // Without an instance, or a record, nothing is told.
    NPP_URLNotify(nullptr, "https://example.org/", NPRES_DONE, nullptr);
    NPP_t empty{};
    NPP_URLNotify(&empty, "https://example.org/", NPRES_DONE, nullptr);
    EXPECT_EQ(instance.reasons.size(), 4);
}

} // namespace
} // namespace tivra::plugin::test
