/*
Writes the date the page was last changed where it is called.
*/
function writeLastModified() {
  document.write("Last changed: " + document.lastModified);
}
