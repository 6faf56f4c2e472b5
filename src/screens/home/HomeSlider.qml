import QtQuick
import QtQuick.Layouts
import Quendra.Ui
import Quendra.Screens.Home

// Featured styles, one page at a time. Only the timer turns the pages (through the view
// model's `page`); the entry's titles and "Try It" lie on a fade into the background.
Item {
    id: root

    required property HomeViewModel viewModel

    ListView {
        id: pager
        objectName: "pager"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        // A page turned while the home page is covered is not animated: no frames for a page
        // nobody sees.
        highlightMoveDuration: root.visible ? 350 : 0
        interactive: false
        clip: true
        currentIndex: root.viewModel.page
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
                    text: root.viewModel.shownStyleTitle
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
                    visible: root.viewModel.shownSectionTitle !== undefined
                    text: root.viewModel.shownSectionTitle ?? ""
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
