/*
 Пустой сценарий: функция, вызываемая после загрузки страницы.
*/
function onPageLoaded() {
}
window.onload = onPageLoaded;
