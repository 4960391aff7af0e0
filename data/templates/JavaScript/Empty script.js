/*
 Empty script: a function called once the page is loaded.
*/
function onPageLoaded() {
}
window.onload = onPageLoaded;
