/*
Пишет в месте вызова дату последнего изменения страницы.
*/
function writeLastModified() {
  document.write("Last changed: " + document.lastModified);
}
