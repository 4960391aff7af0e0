print "Форма";
