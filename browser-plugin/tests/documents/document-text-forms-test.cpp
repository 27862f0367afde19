// The document text pages read: the declaration first, the document's state reset before it is
// written, and the engine's undo element, which no saved document keeps, left out.
#include "documents/document-text-forms.h"

#include "de/de.h"
#include "ids.h"

#include <gtest/gtest.h>

#include <vector>

namespace tivra::documents {
namespace {

// An object that writes the engine's undo element beside an element of its own, and notes the
// messages that reset its state and write it.
constexpr int kEditedDocument = 7801;

std::vector<int>& heard()
{
    static std::vector<int> ids;
    return ids;
}

DEMessageProc baseProc = nullptr;

int editedDocumentProc(sDEObject* object, int messageId, void* data)
{
    if (messageId == id::reset_document_state || messageId == de::id::serialize_elements)
        heard().push_back(messageId);
    if (messageId == id::reset_document_state)
        return 1;
    if (messageId == de::id::serialize_elements) {
        auto* tree = static_cast<sDETreeRep*>(data);
        DEInsertTreeRepChild(tree, DECreateTreeRep(kUnsavedElementId, L"undo-marker"));
        DEInsertTreeRepChild(tree, DECreateTreeRep(de::id::text, L"kept-marker Grüße 😀"));
        DEInsertTreeRepChild(tree, DECreateTreeRep(kUnsavedElementId, L"undo-marker"));
    }
    return baseProc(object, messageId, data);
}

class DocumentTextFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_GE(DEInitialize(L"h64", nullptr), 1);
        baseProc = DEGetClassMessageProc(de::id::object);
        ASSERT_NE(baseProc, nullptr);
        ASSERT_GT(DERegisterClass(kEditedDocument, de::id::object, 0, editedDocumentProc), 0);
        heard().clear();
    }
    void TearDown() override { DETerminate(); }
};

TEST_F(DocumentTextFormsTest, TheTextIsWrittenAfterAResetWithItsDeclarationAndWithoutTheUndoElement)
{
    sDEObject* document = DECreateObject(kEditedDocument, nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    const std::optional<QByteArray> text = serializeDocument(document);
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")) << text->constData();
    EXPECT_TRUE(text->endsWith('\0'));
    EXPECT_TRUE(text->contains("kept-marker Grüße 😀")) << text->constData();
    EXPECT_FALSE(text->contains("undo-marker")) << text->constData();
    ASSERT_FALSE(heard().empty());
    EXPECT_EQ(heard().front(), id::reset_document_state);
    EXPECT_EQ(serializeDocument(nullptr), std::nullopt);
    DEDestroyObject(document);
}

} // namespace
} // namespace tivra::documents
