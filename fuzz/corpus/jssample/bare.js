bare();
