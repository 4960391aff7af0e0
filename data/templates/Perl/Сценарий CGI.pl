#!/usr/bin/perl
use strict;
use warnings;

print "Content-Type: text/html\n\n";
print "<html><body><p>Hello from Perl.</p></body></html>\n";
