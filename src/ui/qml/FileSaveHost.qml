import QtQuick
import Purso.Window
import QtQuick.Dialogs

// The window's save dialog for "Save as": the desktop's own dialog (or its portal) where there
// is one, else Qt's dialog over the window. It opens when the application asks where to save a
// file (the port's openRequested) and answers the port once, with the file chosen or nothing.
Item {
    id: host
    objectName: "fileSaveHost"

    // The application's save dialog (QuickFileSaveDialog); null where it is not this window's.
    required property QuickFileSaveDialog port
    // The dialog is up: the window's own shortcuts wait.
    readonly property bool asking: dialog.visible

    Connections {
        target: host.port
        function onOpenRequested(title, folder, file, nameFilters, suffix) {
            dialog.title = title
            dialog.nameFilters = nameFilters
            dialog.defaultSuffix = suffix
            dialog.currentFolder = folder
            dialog.selectedFile = file
            dialog.open()
            // Qt's dialog in the window: the application asks before a file is replaced.
            dialog.options = host.port.dialogOpened() ? FileDialog.DontConfirmOverwrite : 0 // qmllint disable type
        }
        // The application locked: the dialog goes, its question was answered with nothing.
        function onCloseRequested() {
            if (dialog.visible) dialog.close()
        }
    }

    FileDialog {
        id: dialog
        objectName: "fileSaveDialog"
        fileMode: FileDialog.SaveFile
        acceptLabel: host.port ? host.port.acceptLabel : ""
        onAccepted: host.port.accept(selectedFile)
        onRejected: host.port.reject()
    }
}
