/*
ќткрывает страницу в собственном небольшом окне:
openPopup("help.html", 400, 300).
*/
function openPopup(url, width, height) {
  var w = window.open(url, "popup", "width=" + width + ",height=" + height + ",resizable=yes,scrollbars=yes");
  if (w) w.focus();
  return false;
}
