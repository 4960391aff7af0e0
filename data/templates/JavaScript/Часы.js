/*
Показывает текущее время в элементе с id="clock",
обновляя его каждую секунду.
*/
function showClock() {
  var now = new Date();
  var pad = function (n) { return (n < 10 ? "0" : "") + n; };
  var el = document.getElementById("clock");
  if (el) el.innerHTML = pad(now.getHours()) + ":" + pad(now.getMinutes()) + ":" + pad(now.getSeconds());
  setTimeout(showClock, 1000);
}
