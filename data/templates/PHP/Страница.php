<html>
<head>
 <meta http-equiv="Content-Type" content="text/html; charset=windows-1251">
 <title>Untitled page</title>
</head>
<body>
<?php
  echo "<p>Today is " . date("d.m.Y") . "</p>";
?>
</body>
</html>
