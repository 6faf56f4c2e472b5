import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Home

// Featured styles, one page at a time. Only the timer turns the pages (through the view
// model's `page`); the entry's titles and "Try It" lie on a fade into the background.
Item {
    id: root

    required property HomeViewModel viewModel

    // What the slider shows. While the home page is covered it stays as it is: a page turn
    // nobody sees would still cost the window its frames. Shown again, the slider jumps to the
    // page the timer has reached.
    property int shownPage: 0
    property string shownStyleTitle: ""
    property var shownSectionTitle: undefined

    function follow(animated: bool) {
        pager.highlightMoveDuration = animated ? 350 : 0;
        root.shownPage = root.viewModel.page;
        root.shownStyleTitle = root.viewModel.shownStyleTitle;
        root.shownSectionTitle = root.viewModel.shownSectionTitle;
    }

    Component.onCompleted: root.follow(false)
    onVisibleChanged: if (visible) root.follow(false)

    Connections {
        target: root.viewModel
        function onPageChanged() { if (root.visible) root.follow(true) }
        function onShownSlideChanged() { if (root.visible) root.follow(true) }
    }

    ListView {
        id: pager
        objectName: "pager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        interactive: false
        clip: true
        currentIndex: root.shownPage
        model: root.viewModel.slides

        delegate: Item {
            id: slide
            required property string image
            required property int index
            objectName: "slide" + slide.index
            width: slide.ListView.view.width
            height: slide.ListView.view.height

            CornerRing {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                radius: 16

                AppAsyncImage {
                    anchors.fill: parent
                    url: slide.image
                }
            }
        }
    }

    Item {
        objectName: "slideOverlay"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: overlayRow.implicitHeight + 16 + 100 + 16

        BottomFade {
            anchors.fill: parent
        }

        RowLayout {
            id: overlayRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 32
            anchors.rightMargin: 32
            anchors.bottomMargin: 16

            ColumnLayout {
                Layout.fillWidth: true

                TextSetupModifier {
                    objectName: "slideTitle"
                    // One line: a wrapped text would change its height with the width the layout gives it.
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    text: root.shownStyleTitle
                    font: Fonts.font("Onest-Bold", 24)
                    color: "white"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                TextSetupModifier {
                    objectName: "slideSubtitle"
                    // One line: a wrapped text would change its height with the width the layout gives it.
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    visible: root.shownSectionTitle !== undefined
                    text: root.shownSectionTitle ?? ""
                    font: Fonts.font("Onest-Regular", 14)
                    color: Qt.rgba(1, 1, 1, 0.5)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            AppButtonStyle {
                objectName: "tryItButton"
                Layout.preferredHeight: 44
                Layout.preferredWidth: 130
                Layout.maximumWidth: 130
                text: qsTr("Try It")
                color: Colors.app
                foreground: "white"
                Accessible.name: text
                onClicked: root.viewModel.openShownSlide()
            }
        }
    }
}
