/*
 * Each test sets up one case a desktop part cannot carry out, taps through to the button that
 * meets it, and checks the toast text against the expected message. The Messages fixture starts
 * every step with no toast shown or recorded, and puts back the shared URL handler before
 * AppFixture tears down. toastShows polls the recorded popups until one contains the text while
 * the presenter still shows a popup. Buttons are reached by tapping a tab, then waiting for the
 * button to exist and for the window to be polished.
 */
#include "e2e/AppFixture.h"

#include "generation/GenerationSession.h"
#include "navigation/Routers.h"
#include "platform/URLHandler.h"
#include "screens/aicreate/AICreateViewModel.h"
#include "screens/aidress/AIDressViewModel.h"
#include "screens/home/HomeViewModel.h"
#include "screens/settings/SettingsRouter.h"
#include "services/ImagePicker.h"
#include "services/PopupPresenter.h"
#include "support/doubles/PopupRecorder.h"
#include "ui/RootViewModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>

namespace
{

// What users do that a desktop part cannot carry out, on a real display: each says so in a
// toast instead of doing nothing.
class Messages : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Toasts left over from launch would otherwise be in the record and could satisfy a later
        // toastShows.
        expectNoToast();
    }

    void TearDown() override
    {
        // Resets the shared handler that the link test replaced, before the fixture's own teardown
        // runs.
        URLHandler::setShared(nullptr);
        PopupPresenter::dismiss();
        AppFixture::TearDown();
    }

    // Starts the next step with no toast on screen and none recorded.
    void expectNoToast()
    {
        // Dismissing as well as clearing the record means the isShown half of toastShows cannot
        // pass on a popup from the step before.
        PopupPresenter::dismiss();
        clearShownPopups();
    }

    bool toastShows(const QString& part)
    {
        // Both must hold at the same check: a recorded text containing `part` and a popup on
        // screen. The record alone would also pass after the toast was dismissed.
        return waitFor([&] {
            const auto popups = shownPopups();
            return std::any_of(popups.cbegin(), popups.cend(), [&](const ShownPopup& popup) {
                return popup.text.contains(part);
            }) && PopupPresenter::isShown();
        });
    }

    // Used only in failure messages. It is empty when nothing was recorded.
    QString lastToast() const { return shownPopups().isEmpty() ? QString() : shownPopups().constLast().text; }

    void tapOnTab(const char* tab, const QString& button)
    {
        tap(QStringLiteral("tab.") + QLatin1String(tab));
        // The button appears only once its tab is shown. Waiting for polish lets its layout settle
        // before the tap.
        ASSERT_TRUE(waitFor([&] { return find(button) != nullptr; })) << button.toStdString();
        ASSERT_TRUE(QQuickTest::qWaitForPolish(quickWindow()));
        tap(button);
    }

    RootViewModel* root() const { return AppDelegate::shared()->viewModel(); }
};

} // namespace

// The clipboard belongs to another program and holds only text.
TEST_F(Messages, PastingWithoutAnImageOnTheClipboardSaysSo)
{
    const QByteArray words = "only words on the clipboard";
    // xclip runs as a separate process and holds the clipboard with the text written to it, so
    // this process is not the clipboard's owner.
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-quiet") });
    ASSERT_TRUE(xclip.waitForStarted()) << "xclip is needed";
    xclip.write(words);
    xclip.closeWriteChannel();
    // Waits until this process reads the new text, then confirms that no image is offered, so the
    // paste below meets exactly this case.
    ASSERT_TRUE(waitFor([&] { return QGuiApplication::clipboard()->text() == QString::fromLatin1(words); }))
        << "xclip did not take the clipboard";
    ASSERT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage());

    tapOnTab("dress", QStringLiteral("personalSlot.pasteButton"));
    EXPECT_TRUE(toastShows(noPastedImageText)) << lastToast().toStdString();
    // The refused paste leaves the slot empty as well.
    EXPECT_FALSE(root()->aiDressViewModel->property("hasPersonalImage").toBool());

    expectNoToast();
    tapOnTab("create", QStringLiteral("pasteImageButton"));
    EXPECT_TRUE(toastShows(noPastedImageText)) << lastToast().toStdString();
    EXPECT_TRUE(pageAs<AICreateViewModel>(root()->aiCreateViewModel)->images().isEmpty());

    // Ends xclip, which keeps running and holding the selection until it is killed.
    xclip.kill();
    xclip.waitForFinished();
}

// A desktop without programs for web links or mail: the desktop's own lookup finds none.
TEST_F(Messages, ALinkOrMailNoProgramTakesSaysSo)
{
    URLHandler::setShared(std::make_shared<DesktopURLHandler>(QStringList {}));
    const struct {
        const char* row;
        QString text;
    } cases[] = {
        { "terms", noProgramForLinkText },
        { "privacy", noProgramForLinkText },
        { "contact", SettingsRouter::noMailProgramText },
    };
    // Each row starts with no toast, so a toast from the previous row cannot pass for this row's.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.row);
        expectNoToast();
        tapOnTab("settings", QStringLiteral("row_") + QLatin1String(entry.row));
        EXPECT_TRUE(toastShows(entry.text)) << lastToast().toStdString();
    }
}

// The backend answers a generation with a redirect to plain http elsewhere: refused, and told.
TEST_F(Messages, ARefusedRedirectIsNamedNotCalledACancellation)
{
    AppDelegate::shared()->session()->confirmUpload();
    backend.answerNextWith("redirect");
    tap(QStringLiteral("tool.enhance"));
    pickPhoto(photoFile(400, 300));
    EXPECT_TRUE(toastShows(QStringLiteral("redirected the request to http://elsewhere.invalid/generate")))
        << lastToast().toStdString();
    // The refusal must not also be reported as a cancellation.
    EXPECT_FALSE(lastToast().contains(QLatin1String("canceled"), Qt::CaseInsensitive));
    // After the refusal the session must end up idle, not stay busy.
    EXPECT_TRUE(waitFor([&] { return !AppDelegate::shared()->session()->isBusy(); }));
}
