/*
 * Tests of the AI Dress page, whose AIDressViewModel holds two optional image slots, personal and
 * clothes. A slot is filled either by pasting with a flag naming it, or through the image picker
 * after isPersonalImageSelection picks the slot. The tests check that generating needs both slots,
 * that picked images are downscaled while pasted ones are not, how the try-on request and consent
 * alert behave, the accessible names, and that both pages keep their state inside the tab frame.
 * The paste and pick helpers wait for the chosen slot to change, because filling it is
 * asynchronous.
 */
#include "PagesFixture.h"

#include "models/ImageHelpers.h"
#include "platform/ImagePickerController.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "services/PopupPresenter.h"
#include "support/doubles/PopupRecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSet>

#include <gtest/gtest.h>

namespace
{

class AIDress : public PageTest
{
protected:
    QQuickItem* show() { return showView("Quendra.Screens.AIDress", "AIDressView", &model); }

    QQuickItem* item(const QString& name, QQuickItem* under = nullptr) const
    {
        // Searches under the page view unless another root is given.
        return harness.find(name, under ? under : view);
    }

    void paste(bool personal, const QImage& image)
    {
        auto& slot = personal ? model.personalImage() : model.clothesImage();
        QGuiApplication::clipboard()->setImage(image);
        model.pasteImage(personal);
        // Waits until the slot holds an image of the pasted size, since pasted images keep their
        // size.
        ASSERT_TRUE(QmlHarness::waitFor([&] { return slot && slot->cacheKey() != 0 && slot->size() == image.size(); }));
    }

    // Answers the picker as if the user picked `image` after tapping a slot.
    void pick(bool personal, const QImage& image)
    {
        // The flag must be set before picking, because it chooses which slot receives the result.
        model.isPersonalImageSelection = personal;
        ImagePickerController picker;
        picker.setDelegate(&model);
        const auto& slot = personal ? model.personalImage() : model.clothesImage();
        const std::optional<QImage> before = slot;
        picker.pickImage(image);
        // Comparing cache keys lets the wait also detect a slot that already held an image being
        // refilled.
        ASSERT_TRUE(QmlHarness::waitFor([&] { return slot && (!before || slot->cacheKey() != before->cacheKey()); }));
    }

    AIDressViewModel model { &session };
};

} // namespace

// Generation is enabled only once both slots are filled, in either order; a second model filled
// only in the personal slot stays disabled.
TEST_F(AIDress, GenerateNeedsBothSlotsWhicheverFillsFirst)
{
    EXPECT_FALSE(model.isButtonEnabled());
    pick(false, filledImage(20, 20, Qt::blue));
    EXPECT_FALSE(model.hasPersonalImage());
    EXPECT_TRUE(model.hasClothesImage());
    EXPECT_FALSE(model.isButtonEnabled());
    paste(true, filledImage(20, 20, Qt::red));
    EXPECT_TRUE(model.isButtonEnabled());

    AIDressViewModel other(&session);
    QGuiApplication::clipboard()->setImage(filledImage(20, 20, Qt::red));
    other.pasteImage(true);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return other.hasPersonalImage(); }));
    EXPECT_FALSE(other.isButtonEnabled());
    // An empty clipboard changes nothing.
    QGuiApplication::clipboard()->clear();
    other.pasteImage(false);
    QmlHarness::wait(50);
    EXPECT_FALSE(other.hasClothesImage());
}

TEST_F(AIDress, PickedPhotosAreDownscaledAndPastedOnesKeptAsTheyAre)
{
    const QImage large = filledImage(2400, 1200, Qt::red);
    pick(true, large);
    // A 2400 by 1200 pick becomes 1600 by 800, the same size downscaledForUpload gives.
    EXPECT_EQ(model.personalImage()->size(), downscaledForUpload(large).size());
    EXPECT_EQ(model.personalImage()->size(), QSize(1600, 800));
    paste(false, large);
    EXPECT_EQ(model.clothesImage()->size(), QSize(2400, 1200));
}

TEST_F(AIDress, TryOnSendsThePersonFirstAfterConsentAndKeepsTheSlotsOnFailure)
{
    ASSERT_NE(show(), nullptr);
    paste(false, filledImage(20, 20, Qt::blue));
    paste(true, filledImage(20, 20, Qt::red));
    QCoreApplication::processEvents();
    EXPECT_TRUE(item("personalSlot.picture")->isVisible());
    EXPECT_DOUBLE_EQ(item("personalSlot.slotButton")->height(), 280);

    // The alert is the window's, above every screen.
    QmlHarness layer;
    ASSERT_NE(layer.load(R"(
        import Quendra.Generation
        GenerationLayer {})",
                  { { QStringLiteral("session"), QVariant::fromValue(&session) } }),
        nullptr);
    // The first tap presents the consent alert. Waiting for full opacity lets the alert's
    // appearance finish before Allow is clicked.
    harness.click(item("generateButton"));
    EXPECT_TRUE(session.isConsentPresented());
    auto* allow = layer.find<QQuickItem>(QStringLiteral("allowButton"), layer.window().contentItem());
    ASSERT_NE(allow, nullptr);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return allow->isVisible() && allow->opacity() == 1.0; }));
    const int historyBefore = historyCount();
    layer.click(allow);
    ASSERT_TRUE(QmlHarness::waitFor([&] { return backend.requests().size() == 1 && !session.isBusy(); }, 10000));
    EXPECT_FALSE(session.isConsentPresented());
    const BackendRequest request = backend.requests().first();
    EXPECT_EQ(request.path, "/aiclothes");
    // Pixel (1,1) tells the slots apart: personal_image must carry the red photo and clothes_image
    // the blue one.
    EXPECT_EQ(decodedBase64(request.values("personal_image").value(0)).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(decodedBase64(request.values("clothes_image").value(0)).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_TRUE(QmlHarness::waitFor([&] { return historyCount() == historyBefore + 1; }));

    backend.answerWithError("No person found");
    // This second run sends its request without another consent alert, and on failure keeps both
    // slots filled.
    harness.click(item("generateButton"));
    ASSERT_TRUE(QmlHarness::waitFor([&] { return backend.requests().size() == 2 && !session.isBusy(); }, 10000));
    EXPECT_FALSE(session.isBusy());
    ASSERT_TRUE(QmlHarness::waitFor([] { return shownPopups().size() == 1; }));
    EXPECT_EQ(shownPopups().first().text, QStringLiteral("No person found"));
    EXPECT_EQ(shownPopups().first().duration, 3);
    EXPECT_TRUE(model.hasPersonalImage() && model.hasClothesImage());
}

TEST_F(AIDress, EveryControlAndTitleHasAnAccessibleName)
{
    ASSERT_NE(show(), nullptr);
    for (const char* name : { "slotsTitle", "navigationBar", "generateButton", "tipsHeading", "tipLine4" })
        EXPECT_FALSE(accessibleName(item(name)).isEmpty()) << name;
    QStringList names;
    for (const char* slot : { "personalSlot", "clothesSlot" }) {
        for (const char* control : { ".slotButton", ".pasteButton" }) {
            names.append(accessibleName(item(QString::fromLatin1(slot) + control)));
            EXPECT_FALSE(names.last().isEmpty()) << slot << control;
        }
    }
    // Each control tells which slot it is for.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(u'|').toStdString();
    // The second name collected is the personal slot's paste button.
    EXPECT_EQ(names.at(1), QStringLiteral("Paste Image as Your photo"));
}

TEST_F(AIDress, BothPagesKeepTheirStateAcrossTabSwitches)
{
    AICreateViewModel create(&session);
    auto* frame = harness.load(R"(
        import QtQuick
        import Quendra.Ui
        import Quendra.Screens.AICreate
        import Quendra.Screens.AIDress
        RootView {
            createPage: Component { AICreateView {} }
            dressPage: Component { AIDressView {} }
        })",
        { { QStringLiteral("viewModel"), QVariant::fromValue(&rootViewModel) },
            { QStringLiteral("createViewModel"), QVariant::fromValue<QObject*>(&create) },
            { QStringLiteral("dressViewModel"), QVariant::fromValue<QObject*>(&model) } });
    ASSERT_NE(frame, nullptr);
    // The frame opens on the Create page; the Outfit page is built when first shown.
    EXPECT_EQ(item("dressPage", frame)->property("content").value<QQuickItem*>(), nullptr);
    rootViewModel.setPage(Tab::dress);
    auto* createPage = item("createPage", frame)->property("content").value<QQuickItem*>();
    auto* dressPage = item("dressPage", frame)->property("content").value<QQuickItem*>();
    ASSERT_NE(createPage, nullptr);
    ASSERT_NE(dressPage, nullptr);
    create.setPrompt(QStringLiteral("Make me old"));
    paste(true, filledImage(20, 20, Qt::red));

    // Across every tab switch both pages must keep the same content items, which is how the typed
    // prompt and the pasted photo survive.
    for (Tab tab : { Tab::dress, Tab::home, Tab::create, Tab::dress }) {
        rootViewModel.setPage(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(item("createPage", frame)->property("content").value<QQuickItem*>(), createPage);
        EXPECT_EQ(item("dressPage", frame)->property("content").value<QQuickItem*>(), dressPage);
    }
    EXPECT_TRUE(dressPage->isVisible());
    EXPECT_EQ(item("promptField", createPage)->property("text").toString(), QStringLiteral("Make me old"));
    EXPECT_TRUE(item("personalSlot.picture", dressPage)->property("visible").toBool());
    // Deleting the frame here destroys the views before the local `create` model they reference
    // goes out of scope.
    delete frame;
}
