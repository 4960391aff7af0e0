/*
Проверяет, что все обязательные поля формы заполнены:
<FORM onsubmit="return checkForm(this)">, у полей class="required".
*/
function checkForm(form) {
  for (var i = 0; i < form.elements.length; i++) {
    var field = form.elements[i];
    if (/(^|\s)required(\s|$)/.test(field.className) && field.value == "") {
      alert("Please fill in every required field.");
      field.focus();
      return false;
    }
  }
  return true;
}
