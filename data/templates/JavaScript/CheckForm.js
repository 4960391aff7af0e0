/*
Checks that every required field of a form is filled in:
<FORM onsubmit="return checkForm(this)">, with class="required" on the fields.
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
