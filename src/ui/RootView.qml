import QtQuick
import QtQuick.Layouts
import Quendra.Ui

// The main frame: four pages (home, create, try-on, settings) and the floating tab bar. The
// application hands in the page components; each is made with `viewModel` (and the home page with the slider `timer`).
Item {
    id: root

    required property RootViewModel viewModel
    property Component homePage: null
    property Component createPage: null
    property Component dressPage: null
    property Component settingsPage: null
    property var homeViewModel: null
    property var createViewModel: null
    property var dressViewModel: null
    property var settingsViewModel: null

    // Drives the home slider; it starts with the frame and is handed to the home page.
    Timer {
        id: sliderTimer
        objectName: "sliderTimer"
        interval: 5100
        repeat: true
        running: true
    }

    Item {
        id: frame
        anchors.fill: parent

        StackLayout {
            id: pages
            objectName: "pages"
            anchors.fill: parent
            currentIndex: root.viewModel.pageIndex

            PageSlot {
                objectName: "homePage"
                shown: root.viewModel.page === "home"
                page: root.homePage
                properties: ({ viewModel: root.homeViewModel, timer: sliderTimer })
            }
            PageSlot {
                objectName: "createPage"
                shown: root.viewModel.page === "create"
                page: root.createPage
                properties: ({ viewModel: root.createViewModel })
            }
            PageSlot {
                objectName: "dressPage"
                shown: root.viewModel.page === "dress"
                page: root.dressPage
                properties: ({ viewModel: root.dressViewModel })
            }
            PageSlot {
                objectName: "settingsPage"
                shown: root.viewModel.page === "settings"
                page: root.settingsPage
                properties: ({ viewModel: root.settingsViewModel })
            }
        }

        TabBarView {
            objectName: "tabBar"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            tab: root.viewModel.page
            items: root.viewModel.tabBarItems
            backdrop: pages
            onSelected: rawValue => root.viewModel.page = rawValue
        }
    }
}
