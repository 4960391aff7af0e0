' Page script: runs in the browser once the page has loaded.
' Link it from the page's head:
' <SCRIPT LANGUAGE="VBScript" SRC="untitled.vbs"></SCRIPT>
Option Explicit

Sub window_onload()
    window.status = "Today is " & FormatDateTime(Date, vbLongDate)
End Sub
