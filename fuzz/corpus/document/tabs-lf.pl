#!/usr/bin/perl
	print "a	b    c";
    x();
